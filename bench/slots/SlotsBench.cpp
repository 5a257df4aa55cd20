// The slot machine's costs: one frame of the five reels spinning behind the room's window
// (the actions stepped, then the scene drawn off screen at the design size), the lines the
// client evaluates after a spin, and the spins per second of the server's machine.

#include "games/slots/Lines.h"
#include "games/slots/Logic.h"
#include "games/slots/Reels3R5C.h"

#include "server/games/slots/SecureReelStopSource.h"
#include "server/games/slots/SlotsReelStrips.h"
#include "server/games/slots/SlotsSpin.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/Sprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The machine as the room lays it out: the reel background, the reels, the lines, and the
// room background over all but the window onto the reels.
engine::RefPtr<SlotsComponent::Reels3R5C> buildMachine(engine::Scene& scene) {
    auto reelBackground = engine::Scale9Sprite::create("GUI/Slots/reel.png");
    reelBackground->setContentSize({540, 310});
    reelBackground->setPosition(320, 325);
    scene.addChild(reelBackground, 1);
    auto reels = SlotsComponent::Reels3R5C::create();
    reels->setPosition(320, 320);
    scene.addChild(reels, 2);
    auto stencil = engine::DrawNode::create();
    stencil->drawPolygon({{-260, -310}, {260, -310}, {260, 0}, {-260, 0}}, {1, 1, 1, 1}, 0, {1, 1, 1, 1});
    auto window = engine::ClippingNode::create(stencil);
    window->setInverted(true);
    window->setPosition(320, 480);
    window->addChild(engine::Sprite::create("GUI/Room/Room_BG.png"));
    scene.addChild(window, 3);
    auto lines = SlotsComponent::Lines::create();
    lines->setPosition(320, 320);
    scene.addChild(lines, 5);
    return reels;
}

void BM_SpinningReelsFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    srand48(1);
    auto scene = engine::Scene::create();
    auto reels = buildMachine(*scene);
    host.run(scene);
    // Without a result the reels spin on for as long as the benchmark runs.
    reels->activateReels();
    host.advance(1.0);
    engine::SdlRenderer renderer;
    renderer.fitToDirector();
    for (auto _ : state) {
        host.frame();
        renderer.renderScene(*scene);
        benchmark::DoNotOptimize(renderer.pixelAt(320, 320));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinningReelsFrame)->Unit(benchmark::kMillisecond);

void BM_SpinningReelsLogicOnly(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    auto scene = engine::Scene::create();
    auto reels = buildMachine(*scene);
    host.run(scene);
    reels->activateReels();
    for (auto _ : state)
        host.frame();
}
BENCHMARK(BM_SpinningReelsLogicOnly)->Unit(benchmark::kMicrosecond);

void BM_ClientWinInfoOfNineLines(benchmark::State& state) {
    server::SecureReelStopSource stops;
    std::vector<SlotsComponent::Symbols> results;
    for (int i = 0; i < 1024; ++i) {
        const auto grid = server::SlotsReelStrips::grid(stops.next());
        results.emplace_back(grid.begin(), grid.end());
    }
    SlotsComponent::Logic::Wins wins;
    std::set<int> cells;
    std::size_t next = 0;
    for (auto _ : state) {
        SlotsComponent::Logic::getWinInfo(results[next++ % results.size()], 9, wins, cells);
        benchmark::DoNotOptimize(wins);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientWinInfoOfNineLines);

// What the server does per spin before it touches the accounts: draw the stops, read the
// grid, pay the nine lines, and write the result text.
void BM_ServerSpins(benchmark::State& state) {
    server::SecureReelStopSource stops;
    for (auto _ : state) {
        const server::SlotsSpin spin = server::SlotsSpin::evaluate(server::SlotsReelStrips::grid(stops.next()), 9);
        benchmark::DoNotOptimize(server::SlotsSpin::resultText(spin.grid()));
    }
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerSpins);

} // namespace
