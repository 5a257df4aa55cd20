// Random bytes as one WebSocket message to the server: the packet decoding, the login server and
// the gate before its login, each on a fresh connection.

#include "FuzzServer.h"

#include "server/net/PacketCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzServer fuzz;
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    server::PacketCodec::decode(message);
    for (server::ConnectionHandler* handler : {&fuzz.server().loginHandler(), &fuzz.server().gateHandler()}) {
        const auto connection = fuzz.open(*handler);
        fuzz.deliver(*handler, connection, message);
        fuzz.close(*handler, connection);
    }
    return 0;
}
