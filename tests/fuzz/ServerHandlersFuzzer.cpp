// Random requests from a logged-in player to every handler of the gate. The input is a run of
// requests, each [id1][id2][code][body length][body]: the id pair is whatever the bytes say, so
// every handler the router knows is reached, with a body of random bytes that often parses.
// The player logs in afresh for each input and leaves at its end, as a closed connection does.

#include "FuzzServer.h"

#include <cstddef>
#include <cstdint>

namespace {

// Past the highest group (17) and the longest group's ids, so unknown pairs are tried too.
constexpr std::uint8_t kGroups = 19;
constexpr std::uint8_t kIdsPerGroup = 24;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzServer fuzz;
    const auto gate = fuzz.logIn("fuzz-device-0001");
    if (!gate)
        __builtin_trap();
    std::size_t at = 0;
    while (at + 4 <= size && gate->isOpen()) {
        const std::uint16_t id1 = data[at] % kGroups;
        const std::uint16_t id2 = data[at + 1] % kIdsPerGroup;
        const std::uint16_t code = data[at + 2];
        const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
        const std::string_view body(reinterpret_cast<const char*>(data + at + 4), length);
        fuzz.deliver(fuzz.server().gateHandler(), gate, FuzzServer::packet(id1, id2, code, body));
        at += 4 + length;
    }
    fuzz.close(fuzz.server().gateHandler(), gate);
    return 0;
}
