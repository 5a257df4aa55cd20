#pragma once

// Packets as the fake servers of the client tests send and receive them.

#include "net/NetPacketHead.h"

#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

// A packet the client sent: its header and its body.
struct Packet {
    tagNetPacketHead head{};
    std::string body;

    template <class Message>
    Message as() const {
        Message message;
        EXPECT_TRUE(message.ParseFromString(body)) << "body of " << head.id1 << "/" << head.id2;
        return message;
    }
};

// The bytes of one packet, the body serialised as a peer would, required fields or not.
inline std::vector<std::uint8_t> packetBytes(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                                             const google::protobuf::Message* body = nullptr) {
    const std::string bytes = body ? body->SerializePartialAsString() : "";
    std::vector<std::uint8_t> out(8 + bytes.size());
    const tagNetPacketHead head{id1, id2, code, static_cast<std::uint16_t>(bytes.size())};
    std::memcpy(out.data(), &head, 8);
    std::memcpy(out.data() + 8, bytes.data(), bytes.size());
    return out;
}

inline std::vector<Packet> decodePackets(const std::vector<std::vector<std::uint8_t>>& messages) {
    std::vector<Packet> packets;
    for (const auto& bytes : messages) {
        Packet p;
        std::memcpy(&p.head, bytes.data(), 8);
        p.body.assign(bytes.begin() + 8, bytes.end());
        packets.push_back(p);
    }
    return packets;
}

} // namespace test_support
