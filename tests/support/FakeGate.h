#pragma once

#include "ClientPackets.h"
#include "net/Net.h"

#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace test_support {

// The gate server of a logged-in client, in memory: the client's gate connection is open on
// it from the start and closed, with no connection events left behind, when it goes. What it
// sends has been handled by the client once send() returns.
class FakeGate {
public:
    static constexpr const char* kUrl = "ws://127.0.0.1:7002";

    explicit FakeGate(engine::HeadlessHost& host) : _host(host) {
        _server->listen(kUrl);
        Net::instance().connectGate(kUrl);
        _host.frame();
    }
    ~FakeGate() {
        Net::instance().setConnectionEvents({});
        Net::instance().closeGate();
    }
    FakeGate(const FakeGate&) = delete;
    FakeGate& operator=(const FakeGate&) = delete;

    void send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
              const google::protobuf::Message* body = nullptr) {
        sendBytes(packetBytes(id1, id2, code, body));
    }
    // For packets no well-behaved server would build.
    void sendBytes(std::vector<std::uint8_t> bytes) {
        _server->sendBinary(kUrl, std::move(bytes));
        _host.frame();
    }

    // What the client sent since the last call.
    std::vector<Packet> sent() { return decodePackets(_server->takeReceived(kUrl)); }
    // Of that, the packets of one kind; the others are dropped.
    std::vector<Packet> sent(std::uint16_t id1, std::uint16_t id2) {
        std::vector<Packet> matching;
        for (const Packet& packet : sent())
            if (packet.head.id1 == id1 && packet.head.id2 == id2)
                matching.push_back(packet);
        return matching;
    }

private:
    engine::HeadlessHost& _host;
    std::shared_ptr<engine::InMemoryServer> _server = engine::InMemoryServer::install();
};

} // namespace test_support
