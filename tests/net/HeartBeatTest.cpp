/*
 * These tests run the heartbeat on simulated time and check when it is sent and when silence ends
 * the session. After a login one goes out every ten seconds; the first unanswered one starts a
 * thirty-second count, which an answer cancels and which otherwise closes the gate.
 */
#include "NetTestSupport.h"

#include "core/MainLogic.h"

#include <gtest/gtest.h>

namespace {

class HeartBeatTest : public ::testing::Test, public NetFixture {
protected:
    void SetUp() override {
        openGate();
        // The fourth callback is the loss of the gate; it notes the simulated time.
        Net::instance().setConnectionEvents({{}, {}, {}, [this] { lostAt = host.clock().now(); }});
        startedAt = host.clock().now();
        MainLogic::instance().onLoginSuccess();
    }
    void TearDown() override { MainLogic::instance().onDisconnect(); }

    // Runs frames until `seconds` after the login, answering each heartbeat while `answering`.
    void runUntil(double seconds, bool answering) {
        // The small tolerance keeps rounding in the summed frame times from adding an extra frame.
        while (host.clock().now() - startedAt < seconds - 1e-9) {
            host.frame();
            for (const auto& sent : server->takeReceived(kGate)) {
                heartbeats.push_back(host.clock().now() - startedAt);
                if (answering && sent == packet(ID1_CGA, ID2_C2GA_HEART_BEAT, 0)) {
                    server->sendBinary(kGate, packet(ID1_CGA, ID2_GA2C_HEART_BEAT, 0));
                }
            }
        }
    }

    double startedAt = 0;
    // Stays at -1 as long as the gate has not been lost.
    double lostAt = -1;
    std::vector<double> heartbeats;
};

TEST_F(HeartBeatTest, FirstHeartBeatAfterTenSecondsAndAnswersKeepTheSession) {
    runUntil(100, true);
    ASSERT_EQ(heartbeats.size(), 10u);
    EXPECT_NEAR(heartbeats.front(), 10, 0.02);
    EXPECT_EQ(lostAt, -1);
    EXPECT_TRUE(Net::instance().isGateOpen());
}

TEST_F(HeartBeatTest, SilenceClosesThirtySecondsAfterTheFirstUnansweredHeartBeat) {
    runUntil(20, true);
    runUntil(60, false); // heartbeats at 30, 40, 50 stay unanswered: the count runs from 30
    EXPECT_NEAR(lostAt - startedAt, 60, 0.05);
    EXPECT_FALSE(Net::instance().isGateOpen());
}

TEST_F(HeartBeatTest, AReplyBeforeTheDeadlineDisarmsAndTheNextSilenceStartsAFreshCount) {
    runUntil(10.5, false); // heartbeat at 10, unanswered
    server->sendBinary(kGate, packet(ID1_CGA, ID2_GA2C_HEART_BEAT, 0));
    runUntil(35, false); // the late reply disarmed; heartbeats at 20 and 30 unanswered
    EXPECT_EQ(lostAt, -1) << "the count restarted at 20";
    runUntil(51, false);
    // The heartbeat at 20 plus thirty seconds gives 50; had the reply not cancelled the first
    // count, the loss would have come at 40.
    EXPECT_NEAR(lostAt - startedAt, 50, 0.05);
}

} // namespace
