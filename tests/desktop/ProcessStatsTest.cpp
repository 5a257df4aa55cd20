/*
 * Checks the stats command of the automation driver: processor time per frame, the frames at which
 * the scene changed, and the memory held. Commands go in as JSON lines and come back as JSON. The
 * clock is virtual, so the number of frames is exact, while the time each one costs is really
 * measured.
 */
#include "AutomationDriver.h"
#include "FrameRunner.h"
#include "NetworkMonitor.h"
#include "PacketRecorder.h"
#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using Json = nlohmann::json;

// Keeps the thread busy for this much processor time, as a slow frame would.
void burnMilliseconds(double milliseconds) {
    // Time on this thread's own processor clock does not advance while the thread is waiting to be
    // scheduled, so a busy machine cannot cut the work short.
    const auto threadMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    const double end = threadMs() + milliseconds;
    while (threadMs() < end) {}
}

// The driver over a headless director in virtual time, as the desktop program builds it.
class StatsCommand : public ::testing::Test {
protected:
    StatsCommand() { host.run(engine::Scene::create()); }

    Json run(const std::string& line) { return Json::parse(driver.execute(line)); }

    engine::HeadlessHost host;
    NetworkMonitor network;
    PacketRecorder packets;
    // The driver is given references to the members above it, so they have to be declared first.
    FrameRunner frames{&host.clock(), nullptr, network};
    AutomationDriver driver{{frames, packets, network, [] { return AutomationDriver::Sounds(); },
                             [](const std::string&, std::string&) { return true; }}};
};

TEST_F(StatsCommand, ListsEachFrameSinceThePreviousCallWithTheSlowOneAndTheNewSceneWhereTheyRan) {
    run(R"({"cmd":"advance","seconds":0.25})"); // before any call: not kept
    const Json first = run(R"({"cmd":"stats"})");
    ASSERT_TRUE(first["ok"]) << first;
    EXPECT_TRUE(first["frames"].empty());

    int frame = 0;
    host.director().getScheduler().scheduleUpdate(this, 0, false, [&frame](float) {
        // The tenth frame is made slow, so the longest time must sit at index 9. The 35th changes
        // the scene and must be reported as index 34.
        if (++frame == 10)
            burnMilliseconds(25);
        if (frame == 35)
            engine::Director::getInstance().replaceScene(engine::Scene::create());
    });
    run(R"({"cmd":"advance","seconds":0.5})");
    run(R"({"cmd":"wait","scene":"NoSuchScene","timeout":0.25})");
    const Json answer = run(R"({"cmd":"stats"})");
    // The callback holds a reference to the local counter, so it must not stay scheduled after the
    // test ends.
    host.director().getScheduler().unscheduleUpdate(this);
    const std::vector<double> times = answer["frames"].get<std::vector<double>>();

    // At 60 frames a second, 0.5 s gives 30 and the wait, which runs to its 0.25 s limit because
    // no such scene exists, gives 15.
    ASSERT_EQ(times.size(), 45u) << "30 frames of the advance, 15 of the wait";
    const auto slowest = std::max_element(times.begin(), times.end());
    EXPECT_EQ(slowest - times.begin(), 9);
    EXPECT_GE(*slowest, 25.0);
    // A virtual frame lasts about 16.7 ms, so a value below 5 shows that the work was measured and
    // not the step.
    EXPECT_LT(*std::min_element(times.begin(), times.end()), 5.0);
    EXPECT_EQ(answer["scene_changes"], Json::array({34})) << "the wait's fifth frame";
    EXPECT_TRUE(run(R"({"cmd":"stats"})")["frames"].empty()) << "each frame is reported once";
}

TEST_F(StatsCommand, ResidentMemoryFollowsWhatTheProcessHolds) {
    const Json before = run(R"({"cmd":"stats"})");
    ASSERT_TRUE(before["resident"].is_number_unsigned()) << before;
    EXPECT_TRUE(before["heap"].is_null() || before["heap"].is_number_unsigned()) << before;

    constexpr std::size_t kHeld = 64u << 20;
    std::vector<char> held(kHeld, 1); // written, so every page is in RAM
    const Json after = run(R"({"cmd":"stats"})");
    // Asks for only half of the 64 MiB, because other pages may leave RAM meanwhile. The heap
    // figure counts allocations, so it must grow by the full amount, where the platform reports
    // one.
    EXPECT_GE(after["resident"].get<std::size_t>(), before["resident"].get<std::size_t>() + kHeld / 2);
    if (!before["heap"].is_null()) {
        EXPECT_GE(after["heap"].get<std::size_t>(), before["heap"].get<std::size_t>() + kHeld);
    }
    // Reading the block after the measurement keeps it in use until then.
    EXPECT_EQ(held.back(), 1);
}

} // namespace
