/*
 * Checks whom the gate lets in and what ends a connection. A login on the login server yields a
 * uid and a session key, and the gate takes that pair once in exchange for a served connection.
 * The tests try keys that do not fit, a second login, silence, requests ahead of the gate login
 * and broken packets, telling input that is merely ignored from input that costs the connection.
 */
#include "ServerTest.h"

#include <thread>

namespace {

class GateTest : public ServerTest {
protected:
    std::unique_ptr<TestClient> connectGate() {
        auto gate = TestClient::connect(server->gatePort());
        EXPECT_TRUE(gate);
        return gate;
    }
};

TEST_F(GateTest, BadForeignAndReusedSessionKeysAreRefused) {
    startServer();
    const LoginReply alice = loginDevice("device-alice");
    const LoginReply bob = loginDevice("device-bob");

    msg_l2c_login wrongKey = alice.body;
    wrongKey.set_sessionkey(std::string(64, '0'));
    msg_l2c_login foreignKey = alice.body;
    // A genuine key, but issued to bob and sent with alice's uid: the gate must check the pair,
    // not just whether the key exists.
    foreignKey.set_sessionkey(bob.body.sessionkey());
    for (const msg_l2c_login& forged : {wrongKey, foreignKey}) {
        std::uint16_t code = 0;
        EXPECT_FALSE(enterGate(forged, &code));
        EXPECT_EQ(code, 9);
    }

    std::uint16_t code = 0;
    EXPECT_TRUE(enterGate(bob.body, &code)) << "a refused forgery spends nobody's key";
    EXPECT_FALSE(enterGate(bob.body, &code)) << "a key opens the gate once";
    EXPECT_EQ(code, 9);
}

TEST_F(GateTest, ASecondLoginOfThePlayerKicksTheFirstConnectionOut) {
    startServer();
    Player first = join("device-twice");
    Player second = join("device-twice");
    ASSERT_EQ(second.uid, first.uid);

    // The kick uses the same 2/2 packet as the answer to a gate login; code 10 sets it apart.
    const auto kick = first.gate->waitFor(2, 2);
    ASSERT_TRUE(kick);
    EXPECT_EQ(kick->code, 10);
    EXPECT_TRUE(first.gate->waitClosed());

    second.gate->send(2, 3, 0);
    EXPECT_TRUE(second.gate->waitFor(2, 4)) << "the newer connection carries on";
    EXPECT_EQ(userInfo(second, second.uid).uid(), second.uid);
}

TEST_F(GateTest, HeartbeatsKeepAConnectionAndSilenceClosesIt) {
    startServer({"--idle-timeout", "0.6"});
    Player player = join("device-heart");
    for (int beat = 0; beat < 6; ++beat) {
        player.gate->send(2, 3, 0);
        const auto reply = player.gate->waitFor(2, 4);
        ASSERT_TRUE(reply) << "beat " << beat;
        EXPECT_EQ(reply->code, 0);
        EXPECT_TRUE(reply->body.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The last beat is about 0.2 s old here, inside the limit. From now on nothing is sent, so the
    // same connection must close.
    EXPECT_TRUE(player.gate->isOpen()) << "1.2 s of heartbeats outlast a 0.6 s idle limit";
    EXPECT_TRUE(player.gate->waitClosed(std::chrono::seconds(3)));

    auto silent = TestClient::connect(server->loginPort());
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->waitClosed(std::chrono::seconds(3))) << "the login server closes idle connections too";
}

TEST_F(GateTest, NothingButTheGateLoginIsServedBeforeIt) {
    startServer();
    auto gate = connectGate();
    msg_c2g_get_user_info request;
    request.set_uid(1);
    gate->send(4, 3, 0, &request);
    gate->send(2, 3, 0);
    EXPECT_TRUE(gate->nothingFor(4, 4));
    EXPECT_TRUE(gate->nothingFor(2, 4));
    EXPECT_TRUE(gate->isOpen());
}

TEST_F(GateTest, MalformedPacketsAreDroppedAndOversizedOnesCloseTheConnection) {
    startServer();
    Player player = join("device-malformed");
    const std::string header{3, 0, 1, 0, 0, 0, 5, 0}; // claims a 5-byte body
    // Two of the five claimed body bytes arrive, then a packet shorter than the 8-byte header;
    // both must be dropped without disturbing what follows.
    player.gate->sendRaw(header + "ab");
    player.gate->sendRaw(std::string(5, '\0'));
    player.gate->sendRaw("not a packet", false);
    msg_c2g_get_user_info bad; // required uid missing
    player.gate->send(4, 3, 0, &bad);
    EXPECT_TRUE(player.gate->nothingFor(4, 4));
    EXPECT_EQ(userInfo(player, player.uid).uid(), player.uid) << "the connection is still served";

    // The header's length field has two bytes, so a body can be 65535 bytes at most; 8 + 65535 + 1
    // = 65544 bytes exceed the largest possible packet by one.
    player.gate->sendRaw(std::string(8 + 65535 + 1, 'x'));
    EXPECT_TRUE(player.gate->waitClosed());
}

} // namespace
