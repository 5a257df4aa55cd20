/*
 * These tests check that an owner of network handlers removes exactly its own registrations,
 * whether by clearing, by removing one pair or by being destroyed. The owner registers with the
 * shared Net and remembers each registration by id pair and name. Packets sent through the gate
 * show which handlers are still reached, and a bystander on pair 7, 7 reveals a removal that goes
 * too far.
 */
#include "NetTestSupport.h"

#include "net/NetHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Another screen's handler on the same id pair; no owner's removal may take it.
constexpr const char* kBystander = "Bystander::onMsg";

class NetHandlersTest : public ::testing::Test, public NetFixture {
protected:
    NetHandlersTest() {
        Net::instance().reg(7, 7, kBystander, [this](const tagNetPacketHead*) { calls.push_back("bystander"); });
        openGate();
    }
    // Net outlives the fixture and the bystander's callback holds a pointer to it, so the
    // registration must end here.
    ~NetHandlersTest() override { Net::instance().unReg(7, 7, kBystander); }

    // The callback holds the fixture's address. Owners local to a test body are destroyed before
    // the fixture, which removes these callbacks in time.
    Net::Handler recorder(const std::string& who) {
        return [this, who](const tagNetPacketHead*) { calls.push_back(who); };
    }
    // Sends one packet and returns who was called. The names are sorted because these tests are
    // about who is reached, not in which order.
    std::vector<std::string> deliver(std::uint16_t id1, std::uint16_t id2) {
        calls.clear();
        fromGate(packet(id1, id2, 0));
        std::sort(calls.begin(), calls.end());
        return calls;
    }
    // Searches the names of all id pairs, so it also finds a handler left behind under another
    // pair.
    static bool registered(const std::string& name) {
        const auto names = Net::instance().handlerNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::vector<std::string> calls;
};

TEST_F(NetHandlersTest, ClearingRemovesWhatTheOwnerAddedAndNothingElse) {
    NetHandlers handlers;
    handlers.add(7, 7, "Screen::onMsgA", recorder("a"));
    handlers.add(7, 8, "Screen::onMsgB", recorder("b"));
    EXPECT_EQ(deliver(7, 7), (std::vector<std::string>{"a", "bystander"}));
    EXPECT_EQ(deliver(7, 8), std::vector<std::string>{"b"});

    handlers.clear();
    EXPECT_TRUE(handlers.empty());
    EXPECT_EQ(deliver(7, 7), std::vector<std::string>{"bystander"});
    EXPECT_TRUE(deliver(7, 8).empty());
    EXPECT_EQ(Net::instance().handlerCount(7, 8), 0u) << "the emptied key goes too";
}

TEST_F(NetHandlersTest, DestroyingTheOwnerRemovesItsHandlers) {
    auto handlers = std::make_unique<NetHandlers>();
    handlers->add(7, 7, "Screen::onMsgA", recorder("a"));
    // No clear() comes first: destruction alone has to remove the registration.
    handlers.reset();
    EXPECT_FALSE(registered("Screen::onMsgA"));
    EXPECT_EQ(deliver(7, 7), std::vector<std::string>{"bystander"});
}

TEST_F(NetHandlersTest, RemovingOnePairLeavesTheOwnersOtherHandlers) {
    NetHandlers handlers;
    handlers.add(7, 7, "Screen::onMsgReply", recorder("reply"));
    handlers.add(7, 8, "Screen::onMsgB", recorder("b"));
    handlers.remove(7, 7);
    // This pair was never added, so the call must change nothing and the size below stays at 1.
    handlers.remove(7, 9);
    EXPECT_EQ(handlers.size(), 1u);
    EXPECT_EQ(deliver(7, 7), std::vector<std::string>{"bystander"});
    EXPECT_EQ(deliver(7, 8), std::vector<std::string>{"b"});
}

TEST_F(NetHandlersTest, AddingAgainReplacesTheHandlerAndIsRememberedOnce) {
    NetHandlers handlers;
    handlers.add(7, 8, "Screen::onMsgB", recorder("first"));
    handlers.add(7, 8, "Screen::onMsgB", recorder("second"));
    EXPECT_EQ(handlers.size(), 1u);
    EXPECT_EQ(deliver(7, 8), std::vector<std::string>{"second"});
    // The owner holds one record for the two additions, and clearing it must leave neither handler
    // behind.
    handlers.clear();
    EXPECT_FALSE(registered("Screen::onMsgB"));
}

// A request's reply handler, registered just before the send and removed by the reply.
class Requester {
public:
    void request() { handlers.add(this, {7, 8, "Requester::onMsgReply", &Requester::onMsgReply}); }
    void onMsgReply(const tagNetPacketHead*) {
        // Removes the handler that is being executed. The count after it works only if the
        // callable and its object stay intact until the call returns.
        handlers.remove(7, 8);
        ++replies;
    }

    NetHandlers handlers;
    int replies = 0;
};

TEST_F(NetHandlersTest, AReplyHandlerRemovesItselfWhileItRuns) {
    Requester requester;
    requester.request();
    deliver(7, 8);
    // The second packet finds no handler, so the count stays at 1.
    deliver(7, 8);
    EXPECT_EQ(requester.replies, 1);
    EXPECT_TRUE(requester.handlers.empty());
    EXPECT_FALSE(registered("Requester::onMsgReply"));
}

struct Base {
    virtual ~Base() = default;
    virtual void onMsg(const tagNetPacketHead*) { calls.push_back("base"); }
    std::vector<std::string> calls;
};
struct Derived : Base {
    void onMsg(const tagNetPacketHead*) override { calls.push_back("derived"); }
};

TEST_F(NetHandlersTest, ATableBindsTheOverride) {
    static const NetHandlers::Entry<Base> kTable[] = {{7, 8, "Base::onMsg", &Base::onMsg},
                                                      {7, 9, "Base::onMsg", &Base::onMsg}};
    Derived derived;
    NetHandlers handlers;
    // The table's entries are typed for Base, so the object is passed as a Base pointer; calling
    // the member pointer still goes through virtual dispatch and reaches Derived.
    Base* base = &derived;
    handlers.add(base, kTable);
    deliver(7, 8);
    deliver(7, 9);
    EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived", "derived"}));
    // The records are told apart by pair as well as name: 7, 8 and 7, 9 each need their own
    // removal.
    EXPECT_EQ(handlers.size(), 2u) << "one name on two pairs is two registrations";
}

} // namespace
