#pragma once

#include <cstdint>
#include <string>

namespace server {

// One framed message: the header's ids and code, and the serialised body after it.
struct Packet {
    std::uint16_t id1 = 0;
    std::uint16_t id2 = 0;
    std::uint16_t code = 0;
    std::string body;
};

constexpr std::uint32_t packetKey(std::uint16_t id1, std::uint16_t id2) {
    return (static_cast<std::uint32_t>(id1) << 16) | id2;
}

} // namespace server
