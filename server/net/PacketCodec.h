#pragma once

#include "server/net/Packet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class MessageLite;
}

namespace server {

// The 8-byte little-endian header (id1, id2, code, body length) followed by the body.
class PacketCodec {
public:
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kMaxBodySize = 65535;
    static constexpr std::size_t kMaxPacketSize = kHeaderSize + kMaxBodySize;

    // Nothing for a message shorter than the header or whose length field disagrees with its size.
    static std::optional<Packet> decode(std::string_view message);
    // Empty text when the body does not fit the 16-bit length.
    static std::string encode(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                              const google::protobuf::MessageLite* body);
    // Parses with the required-fields check; a body that fails it is refused.
    static bool parse(const Packet& packet, google::protobuf::MessageLite& out);
};

} // namespace server
