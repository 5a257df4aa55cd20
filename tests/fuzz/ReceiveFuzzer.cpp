// Random bytes into the receive path of the client: header checks, the built-in pre-handlers
// and a registered handler on every key that parses the body as its message type would.

#include "net/Net.h"

#include "engine/testing/HeadlessHost.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void registerEverywhere() {
    Net& net = Net::instance();
    for (std::uint16_t id1 = 1; id1 <= 17; ++id1) {
        for (std::uint16_t id2 = 1; id2 <= 16; ++id2) {
            net.reg(id1, id2, "Fuzz::onMsg", [](const tagNetPacketHead* head) {
                // Touch every body byte, as a parser would.
                volatile std::uint8_t sink = 0;
                for (std::uint16_t i = 0; i < head->length; ++i) sink ^= head->body()[i];
            });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::HeadlessHost* host = [] {
        registerEverywhere();
        return new engine::HeadlessHost();
    }();
    Net::instance().receive(std::span<const std::uint8_t>(data, size));
    host->frame();
    return 0;
}
