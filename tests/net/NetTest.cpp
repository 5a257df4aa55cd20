/*
 * These tests cover how Net checks, dispatches and sends packets and reports its connections. An
 * incoming packet is checked against the length in its header, then goes to the pre-handler of its
 * id pair and on to the handlers in order of registration, with a body parsed at most once for
 * those that want it. Outgoing packets pick the login or gate connection by their first id. Net is
 * shared by all tests, so what a test registers must be taken out again.
 */
#include "NetTestSupport.h"

#include "PB/message.pb.h"
#include "core/UserInfo.h"
#include "net/NetHandlers.h"

#include <gtest/gtest.h>

namespace {

class NetTest : public ::testing::Test, public NetFixture {
protected:
    // The callbacks point into the fixture while Net lives on, so all names used here are removed.
    // Removing a name that a test never registered is harmless.
    void TearDown() override {
        Net::instance().unReg(7, 7, "A::a");
        Net::instance().unReg(7, 7, "B::b");
        Net::instance().unReg(7, 7, "C::c");
        Net::instance().setPreHandler(7, 7, nullptr);
    }
    std::vector<std::string> calls;
    // Records the name with the length from the header, so a packet without a body gives "a:0".
    Net::Handler recorder(const std::string& who) {
        return [this, who](const tagNetPacketHead* head) { calls.push_back(who + ":" + std::to_string(head->length)); };
    }
};

struct FramingCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool dispatched;
};

// A packet is dispatched only if its size is the 8-byte header plus the stated length. The body
// "x" with a delta of -1 makes nine bytes that claim length 0; "ab" with +1 claims three body
// bytes but has two; seven bytes don't even fill the header.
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
    // The bytes form a valid packet, so the text frame type is the one reason to ignore them.
    const auto bytes = packet(7, 7, 0);
    server->sendText(kGate, std::string(bytes.begin(), bytes.end()));
    host.frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(NetTest, RegisteringANameTwiceKeepsTheSecondAndUnregisteringRemovesTheKey) {
    Net& net = Net::instance();
    // Other keys may already exist in the shared Net, so the test compares with the starting count
    // instead of zero.
    const size_t keysBefore = net.keyCount();
    net.reg(7, 7, "A::a", recorder("first"));
    net.reg(7, 7, "A::a", recorder("second"));
    EXPECT_EQ(net.handlerCount(7, 7), 1u);
    net.receive(packet(7, 7, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"second:0"}));
    net.unReg(7, 7, "A::a");
    // The key is already gone here; removing an unknown name from it must neither fail nor create
    // it again.
    net.unReg(7, 7, "Nobody::here");
    EXPECT_EQ(net.keyCount(), keysBefore);
}

TEST_F(NetTest, AHandlerRemovedDuringDispatchIsNotCalledAfterItsRemovalAndThePreHandlerRunsFirst) {
    Net& net = Net::instance();
    // The pre-handler is a lambda without captures, so it reaches the fixture's list through this
    // static pointer.
    static std::vector<std::string>* log = nullptr;
    log = &calls;
    net.setPreHandler(7, 7, [](const tagNetPacketHead*) { log->push_back("pre"); });
    // Each one removes all three, itself included: the first one to run is the only one.
    for (const char* name : {"A::a", "B::b", "C::c"}) {
        net.reg(7, 7, name, [this, name](const tagNetPacketHead*) {
            calls.push_back(name);
            Net::instance().unReg(7, 7, "A::a");
            Net::instance().unReg(7, 7, "B::b");
            Net::instance().unReg(7, 7, "C::c");
            // Reads the captured name after the handler has removed itself. This needs Net to keep
            // the running callable alive until it returns.
            calls.push_back(std::string(name) + " still whole");
        });
    }
    net.receive(packet(7, 7, 0));
    // A::a removes B::b and C::c before their turn, so dispatch must look at each handler again
    // before calling it instead of working through a fixed copy.
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "A::a", "A::a still whole"}));
    EXPECT_EQ(net.handlerCount(7, 7), 0u);
    calls.clear();
    net.receive(packet(7, 7, 0));
    // The pre-handler is kept apart from the named handlers and still runs when none of them is
    // left.
    EXPECT_EQ(calls, (std::vector<std::string>{"pre"}));
}

TEST_F(NetTest, AHandlerAddedDuringDispatchWaitsForTheNextPacket) {
    Net& net = Net::instance();
    net.reg(7, 7, "A::a", [this](const tagNetPacketHead*) {
        calls.push_back("a");
        // Replacing itself while it runs, and adding a neighbour.
        Net::instance().reg(7, 7, "A::a", recorder("a again"));
        Net::instance().reg(7, 7, "B::b", recorder("b"));
        // Uses the captured fixture pointer after the handler was replaced, so the old callable
        // must survive its own replacement.
        calls.push_back("a still whole");
    });
    net.reg(7, 7, "C::c", recorder("c"));
    net.receive(packet(7, 7, 0));
    // C::c was registered before the packet and is still called; the replacement and B::b, added
    // during the dispatch, are not.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a still whole", "c:0"}));
    EXPECT_EQ(net.handlerCount(7, 7), 3u);
    calls.clear();
    net.receive(packet(7, 7, 0));
    // A replacement goes to the end of the list rather than into the old slot: C::c now comes
    // first, then the new A::a, then B::b.
    EXPECT_EQ(calls, (std::vector<std::string>{"c:0", "a again:0", "b:0"}));
}

// A screen with a handler of each kind on one pair.
class Screen {
public:
    static constexpr std::uint16_t kId1 = 7;
    static constexpr std::uint16_t kId2 = 7;

    void open() {
        static const NetHandlers::Entry<Screen> kTable[] = {
            {kId1, kId2, "Screen::onMsgCode", &Screen::onMsgCode},
            {kId1, kId2, "Screen::onMsgUpdate", &Screen::onMsgUpdate},
            {kId1, kId2, "Screen::onMsgReply", &Screen::onMsgReply},
        };
        handlers.add(this, kTable);
    }
    // This kind reads the header alone, so it runs whether or not the body can be parsed.
    void onMsgCode(const tagNetPacketHead* head) { calls.push_back("code " + std::to_string(head->code)); }
    // Taking the body by reference means the handler needs it: a body that doesn't parse skips
    // this handler.
    void onMsgUpdate(const tagNetPacketHead*, const msg_g2c_attr_update& update) {
        calls.push_back("update " + std::to_string(update.value()));
        seen.push_back(&update);
    }
    // Taking the body by pointer makes it optional: the handler still runs with null when parsing
    // fails, so it must check first.
    void onMsgReply(const tagNetPacketHead*, const msg_g2c_attr_update* update) {
        calls.push_back(update ? "reply " + std::to_string(update->value()) : "reply without body");
        seen.push_back(update);
    }

    NetHandlers handlers;
    std::vector<std::string> calls;
    // Addresses of the bodies passed in, kept only to compare identity; they are not to be read
    // after the dispatch.
    std::vector<const google::protobuf::Message*> seen;
};

TEST_F(NetTest, TheBodyIsParsedOnceForThePreHandlerAndEveryHandlerThatReadsIt) {
    static const google::protobuf::Message* preHandlerSaw = nullptr;
    static std::vector<std::string>* log = nullptr;
    Screen screen;
    log = &screen.calls;
    // The default instance tells Net which message type to parse for the pre-handler.
    Net::instance().setPreHandler(7, 7, &msg_g2c_attr_update::default_instance(),
                                  [](const tagNetPacketHead*, const google::protobuf::Message* body) {
                                      preHandlerSaw = body;
                                      log->push_back("pre");
                                  });
    screen.open();
    msg_g2c_attr_update update;
    update.set_playerid(3);
    update.set_attr(e_attr::chip);
    update.set_value(250);
    Net::instance().receive(packet(7, 7, 4, update.SerializeAsString()));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"pre", "code 4", "update 250", "reply 250"}));
    ASSERT_NE(preHandlerSaw, nullptr);
    // Two equal addresses, both that of the pre-handler's body, prove that one parsed message was
    // shared; equal values alone would not.
    EXPECT_EQ(screen.seen, (std::vector<const google::protobuf::Message*>{preHandlerSaw, preHandlerSaw}));
}

TEST_F(NetTest, ABodyThatDoesNotParseReachesOnlyTheHandlersThatDoNotNeedIt) {
    Screen screen;
    screen.open();
    msg_g2c_attr_update incomplete;
    incomplete.set_playerid(3);
    // The partial serialisation leaves out required fields without complaint, and the three 0xff
    // bytes are a varint that never ends. Each body has a correct packet length, so it is the
    // parsing that fails and not the framing check.
    const std::string bodies[] = {incomplete.SerializePartialAsString(), "\xff\xff\xff", ""};
    for (const std::string& body : bodies) {
        screen.calls.clear();
        Net::instance().receive(packet(7, 7, 5, body));
        EXPECT_EQ(screen.calls, (std::vector<std::string>{"code 5", "reply without body"})) << body.size();
    }
}

TEST_F(NetTest, SendFramesTheBodyAndPicksTheConnectionByGroup) {
    openGate();
    msg_c2g_get_user_info request;
    request.set_uid(77);
    // Only the gate is open, so a message for the login server has nowhere to go and must not slip
    // out through the gate.
    Net::instance().send(ID1_CL, ID2_C2L_LOGIN, 1, &request);
    EXPECT_TRUE(server->takeReceived(kLogin).empty()) << "group 1 needs the login connection";

    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 9, &request);
    Net::instance().send(ID1_CGA, ID2_C2GA_HEART_BEAT, 0);
    const auto sent = server->takeReceived(kGate);
    ASSERT_EQ(sent.size(), 2u);
    const std::string body = request.SerializeAsString();
    // Comparing whole packets covers the header, the code and the body together; the heartbeat
    // below shows that a send without a message is a bare header.
    EXPECT_EQ(sent[0], packet(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 9, body));
    EXPECT_EQ(sent[1], packet(ID1_CGA, ID2_C2GA_HEART_BEAT, 0));
}

TEST_F(NetTest, MissingRequiredFieldsAreStillSent) {
    openGate();
    msg_c2g_get_user_info empty;
    // The uid is left unset on purpose: the send must go ahead all the same.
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
    // A value other than zero makes the reset by the lost gate visible.
    me->uid = 5;
    server->close(kGate);
    host.frame();
    EXPECT_EQ(me->uid, 0) << "losing the gate resets the player";
    EXPECT_FALSE(Net::instance().isGateOpen());

    // A gate that never opens reports both the failure, with error code 1, and a loss. That is why
    // the list below ends with two entries for one attempt.
    server->listen(kGate, engine::InMemoryServer::Answer::TimeOut);
    openGate();
    EXPECT_EQ(events, (std::vector<std::string>{"loginOpened", "gateOpened", "gateLost", "failed1", "gateLost"}));
}

TEST_F(NetTest, CloseIsSynchronousAndRepeatable) {
    int lost = 0;
    Net::instance().setConnectionEvents({{}, {}, {}, [&] { ++lost; }});
    openGate();
    Net::instance().closeGate();
    // No frame runs between the close and this check, so the callback must have been called inside
    // closeGate().
    EXPECT_EQ(lost, 1);
    Net::instance().closeGate();
    // Closing a closed gate reports no second loss.
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(server->isConnected(kGate));
}

} // namespace
