/*
 * This fixture gives the network tests a simulated clock and two in-memory servers, and connects
 * the shared Net to them. Connections and packets take effect when a frame runs, so the helpers
 * that open or deliver also advance the host by one.
 */
#pragma once

#include "core/Config.h"
#include "net/MessageIds.h"
#include "net/Net.h"

#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"

#include <cstring>
#include <string>
#include <vector>

// A headless host with the in-memory server standing in for the login and gate servers.
class NetFixture {
public:
    static constexpr const char* kLogin = "ws://127.0.0.1:7001";
    static constexpr const char* kGate = "ws://127.0.0.1:7002";

    NetFixture() {
        // The configured address and port together have to form kLogin, since connectLogin() is
        // given no address.
        Config::instance().loadFromText("ServerIP ws://127.0.0.1\nServerPort 7001\nGameVersion 1\n");
        server->listen(kLogin);
        server->listen(kGate);
    }
    // Net outlives the fixture, so its connections and callbacks are dropped for the next test.
    ~NetFixture() {
        Net::instance().closeLogin();
        Net::instance().closeGate();
        Net::instance().setConnectionEvents({});
    }

    void openGate() {
        Net::instance().connectGate(kGate);
        host.frame();
    }
    void openLogin() {
        Net::instance().connectLogin();
        host.frame();
    }

    // Builds the header and body as raw bytes. The body "abc" gives 11 bytes with length 3;
    // lengthDelta falsifies only the stated length.
    static std::vector<std::uint8_t> packet(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                                            const std::string& body = "", int lengthDelta = 0) {
        std::vector<std::uint8_t> bytes(8 + body.size());
        const tagNetPacketHead head{id1, id2, code, static_cast<std::uint16_t>(body.size() + lengthDelta)};
        std::memcpy(bytes.data(), &head, 8);
        std::memcpy(bytes.data() + 8, body.data(), body.size());
        return bytes;
    }

    // Delivers a server packet on the gate and runs the frame that receives it.
    void fromGate(const std::vector<std::uint8_t>& bytes) {
        server->sendBinary(kGate, bytes);
        host.frame();
    }

    engine::HeadlessHost host;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();
};
