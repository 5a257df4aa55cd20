/*
 * Converts between message bytes and a Packet, and parses a packet's body into a protobuf message.
 * Decoding checks the sizes before any field is read; encoding serialises first and fills in the
 * header afterwards, when the length is known.
 */
#include "server/net/PacketCodec.h"

#include <google/protobuf/message_lite.h>

namespace server {

namespace {

// The casts keep bytes from 0x80 up from being sign-extended: 0x34 0x12 gives 0x1234. The caller
// makes sure that both bytes exist.
std::uint16_t readField(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void writeField(std::string& bytes, std::size_t at, std::size_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

} // namespace

std::optional<Packet> PacketCodec::decode(std::string_view message) {
    if (message.size() < kHeaderSize)
        return std::nullopt;
    const std::size_t length = readField(message, 6);
    if (message.size() != kHeaderSize + length)
        return std::nullopt;
    Packet packet;
    packet.id1 = readField(message, 0);
    packet.id2 = readField(message, 2);
    packet.code = readField(message, 4);
    packet.body.assign(message.substr(kHeaderSize));
    return packet;
}

std::string PacketCodec::encode(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                                const google::protobuf::MessageLite* body) {
    // Reserves the header, which AppendToString() leaves in place. A null body gives the header
    // alone, with length 0.
    std::string bytes(kHeaderSize, '\0');
    if (body && !body->AppendToString(&bytes))
        return "";
    const std::size_t length = bytes.size() - kHeaderSize;
    if (length > kMaxBodySize)
        return "";
    writeField(bytes, 0, id1);
    writeField(bytes, 2, id2);
    writeField(bytes, 4, code);
    writeField(bytes, 6, length);
    return bytes;
}

bool PacketCodec::parse(const Packet& packet, google::protobuf::MessageLite& out) {
    // The full parse would also write libprotobuf's own line about a missing field; the caller
    // already logs the refusal.
    return out.ParsePartialFromString(packet.body) && out.IsInitialized();
}

} // namespace server
