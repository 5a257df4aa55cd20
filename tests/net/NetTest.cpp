#include "NetTestSupport.h"

#include "PB/message.pb.h"
#include "core/UserInfo.h"

#include <gtest/gtest.h>

namespace {

class NetTest : public ::testing::Test, public NetFixture {
protected:
    void TearDown() override {
        Net::instance().unReg(7, 7, "A::a");
        Net::instance().unReg(7, 7, "B::b");
        Net::instance().unReg(7, 7, "C::c");
        Net::instance().setPreHandler(7, 7, nullptr);
    }
    std::vector<std::string> calls;
    Net::Handler recorder(const std::string& who) {
        return [this, who](const tagNetPacketHead* head) { calls.push_back(who + ":" + std::to_string(head->length)); };
    }
};

struct FramingCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool dispatched;
};

TEST_F(NetTest, ReceivedPacketsAreCheckedAgainstTheirLength) {
    const FramingCase cases[] = {
        {"header only", packet(7, 7, 0), true},
        {"header and body", packet(7, 7, 0, "abc"), true},
        {"seven bytes", {7, 0, 7, 0, 0, 0, 0}, false},
        {"nine bytes saying length 0", packet(7, 7, 0, "x", -1), false},
        {"length longer than the body", packet(7, 7, 0, "ab", 1), false},
    };
    Net::instance().reg(7, 7, "A::a", recorder("a"));
    openGate();
    for (const auto& c : cases) {
        calls.clear();
        fromGate(c.bytes);
        EXPECT_EQ(calls.size(), c.dispatched ? 1u : 0u) << c.name;
    }
}

TEST_F(NetTest, TextFramesAreIgnored) {
    Net::instance().reg(7, 7, "A::a", recorder("a"));
    openGate();
    const auto bytes = packet(7, 7, 0);
    server->sendText(kGate, std::string(bytes.begin(), bytes.end()));
    host.frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(NetTest, RegisteringANameTwiceKeepsTheSecondAndUnregisteringRemovesTheKey) {
    Net& net = Net::instance();
    const size_t keysBefore = net.keyCount();
    net.reg(7, 7, "A::a", recorder("first"));
    net.reg(7, 7, "A::a", recorder("second"));
    EXPECT_EQ(net.handlerCount(7, 7), 1u);
    net.receive(packet(7, 7, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"second:0"}));
    net.unReg(7, 7, "A::a");
    net.unReg(7, 7, "Nobody::here");
    EXPECT_EQ(net.keyCount(), keysBefore);
}

TEST_F(NetTest, HandlersMayUnregisterDuringDispatchAndThePreHandlerRunsFirst) {
    Net& net = Net::instance();
    static std::vector<std::string>* log = nullptr;
    log = &calls;
    net.setPreHandler(7, 7, [](const tagNetPacketHead*) { log->push_back("pre"); });
    for (const char* name : {"A::a", "B::b", "C::c"}) {
        net.reg(7, 7, name, [this, name](const tagNetPacketHead*) {
            calls.push_back(name);
            Net::instance().unReg(7, 7, "A::a");
            Net::instance().unReg(7, 7, "B::b");
            Net::instance().unReg(7, 7, "C::c");
        });
    }
    net.receive(packet(7, 7, 0));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "pre");
    EXPECT_EQ(net.handlerCount(7, 7), 0u);
    calls.clear();
    net.receive(packet(7, 7, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"pre"}));
}

TEST_F(NetTest, SendFramesTheBodyAndPicksTheConnectionByGroup) {
    openGate();
    msg_c2g_get_user_info request;
    request.set_uid(77);
    Net::instance().send(ID1_CL, ID2_C2L_LOGIN, 1, &request);
    EXPECT_TRUE(server->takeReceived(kLogin).empty()) << "group 1 needs the login connection";

    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 9, &request);
    Net::instance().send(ID1_CGA, ID2_C2GA_HEART_BEAT, 0);
    const auto sent = server->takeReceived(kGate);
    ASSERT_EQ(sent.size(), 2u);
    const std::string body = request.SerializeAsString();
    EXPECT_EQ(sent[0], packet(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 9, body));
    EXPECT_EQ(sent[1], packet(ID1_CGA, ID2_C2GA_HEART_BEAT, 0));
}

TEST_F(NetTest, MissingRequiredFieldsAreStillSent) {
    openGate();
    msg_c2g_get_user_info empty;
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 0, &empty);
    EXPECT_EQ(server->takeReceived(kGate).size(), 1u);
}

TEST_F(NetTest, ConnectionEventsReachTheLoginFlow) {
    std::vector<std::string> events;
    Net::instance().setConnectionEvents({
        [&] { events.push_back("loginOpened"); },
        [&] { events.push_back("gateOpened"); },
        [&](engine::WebSocket::ErrorCode e) { events.push_back("failed" + std::to_string(static_cast<int>(e))); },
        [&] { events.push_back("gateLost"); },
    });
    openLogin();
    openGate();
    me->uid = 5;
    server->close(kGate);
    host.frame();
    EXPECT_EQ(me->uid, 0) << "losing the gate resets the player";
    EXPECT_FALSE(Net::instance().isGateOpen());

    server->listen(kGate, engine::InMemoryServer::Answer::TimeOut);
    openGate();
    EXPECT_EQ(events, (std::vector<std::string>{"loginOpened", "gateOpened", "gateLost", "failed1", "gateLost"}));
}

TEST_F(NetTest, CloseIsSynchronousAndRepeatable) {
    int lost = 0;
    Net::instance().setConnectionEvents({{}, {}, {}, [&] { ++lost; }});
    openGate();
    Net::instance().closeGate();
    EXPECT_EQ(lost, 1);
    Net::instance().closeGate();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(server->isConnected(kGate));
}

} // namespace
