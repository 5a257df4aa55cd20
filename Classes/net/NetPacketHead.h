#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "packets are little-endian and handlers read the header in place");

// The 8-byte header in front of every packet; the body of `length` bytes follows it directly.
#pragma pack(push, 1)
struct tagNetPacketHead {
    std::uint16_t id1;
    std::uint16_t id2;
    // A request code in requests, the server's result code in replies.
    std::uint16_t code;
    std::uint16_t length;

    const std::uint8_t* body() const { return reinterpret_cast<const std::uint8_t*>(this) + sizeof(*this); }
};
#pragma pack(pop)

static_assert(sizeof(tagNetPacketHead) == 8);

// The registry key of an id pair.
constexpr std::uint32_t netKey(std::uint16_t id1, std::uint16_t id2) {
    return (static_cast<std::uint32_t>(id1) << 16) | id2;
}
