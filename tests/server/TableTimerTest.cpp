/*
 * Checks that a timer calls back once its game time has passed, that starting it again replaces
 * the earlier call, and that cancelling or destroying it silences it. Handlers run only inside
 * runFor, on the test's own thread, and leave their marks in the shared vector.
 */
#include "server/rooms/TableTimer.h"
#include "server/core/Clock.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// At 1000 times speed a game second is a real millisecond.
class TableTimerTest : public ::testing::Test {
protected:
    void runFor(int milliseconds) {
        // A context that ran out of work stays stopped, and without the restart a later run would
        // return at once.
        io.restart();
        io.run_for(std::chrono::milliseconds(milliseconds));
    }

    boost::asio::io_context io;
    server::Clock clock{1000.0, 0};
    std::vector<int> fired;
};

TEST_F(TableTimerTest, FiresAfterItsGameTimeAndReArmingReplacesTheCall) {
    server::TableTimer timer(io, clock);
    const auto armed = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration waited{};
    // Left in place, this call would be due at 50 ms, well inside the 200 ms run, and would show
    // up as a 1.
    timer.start(50, [&] { fired.push_back(1); });
    timer.start(20, [&] {
        fired.push_back(2);
        waited = std::chrono::steady_clock::now() - armed;
    });
    EXPECT_TRUE(timer.pending());
    runFor(200);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_GE(waited, std::chrono::milliseconds(20)) << "20 game seconds are 20 ms";
    EXPECT_FALSE(timer.pending());
}

TEST_F(TableTimerTest, ACancelledOrDestroyedTimerNeverCalls) {
    server::TableTimer cancelled(io, clock);
    cancelled.start(5, [&] { fired.push_back(1); });
    cancelled.cancel();
    auto destroyed = std::make_unique<server::TableTimer>(io, clock);
    destroyed->start(5, [&] { fired.push_back(2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // due, but its handler has not run
    destroyed.reset();
    runFor(20);
    EXPECT_TRUE(fired.empty());
}

} // namespace
