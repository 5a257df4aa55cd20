// The roulette room's two busy paths: naming the bet under a dragged chip, which runs on every
// move of the finger, over every point of the table; and one frame of the spinning wheel with
// its ball and trails, the actions alone and with the off-screen drawing, in the first 7 s of a
// spin (the ball on the track and the spiral, the trails fading).

#include "games/roulette/RouletteComponent.h"
#include "games/roulette/RouletteGeometry.h"

#include "engine/base/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr float kChip = 33;

void useResources() { engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT}); }

void BM_BetCombOfRectOverTheTable(benchmark::State& state) {
    useResources();
    RouletteGeometry geometry;
    if (!geometry.loadInfoFromFile(640)) {
        state.SkipWithError("no interface file");
        return;
    }
    // The table's box with a chip's margin, one design point apart.
    std::vector<engine::Rect> chips;
    for (float x = 290; x <= 650; x += 1)
        for (float y = 120; y <= 880; y += 1)
            chips.emplace_back(x - kChip / 2, y - kChip / 2, kChip, kChip);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry.betCombOfRect(chips[next]));
        next = next + 1 == chips.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = static_cast<double>(chips.size());
}
BENCHMARK(BM_BetCombOfRectOverTheTable);

void BM_SpinningWheelFrame(benchmark::State& state) {
    useResources();
    const bool draw = state.range(0) != 0;
    engine::HeadlessHost host;
    RouletteGeometry geometry;
    geometry.loadInfoFromFile(640);
    auto scene = engine::Scene::create();
    auto wheel = RouletteComponent::Roulette::create({320, 960 + 320});
    wheel->setAngleMap(geometry.angleMap());
    scene->addChild(wheel);
    host.run(scene);
    engine::SdlRenderer renderer;
    renderer.fitToDirector();
    srand48(1);
    int frames = 0;
    const int framesPerSpin = static_cast<int>(RouletteComponent::Roulette::kBallSeconds * 60);
    for (auto _ : state) {
        if (frames % framesPerSpin == 0) {
            state.PauseTiming();
            wheel->resetRoulette();
            wheel->rollToNumber(
                frames / framesPerSpin % 38 + 1, [] {}, [] {});
            host.frame();
            renderer.renderScene(*scene);
            state.ResumeTiming();
        }
        host.frame();
        if (draw)
            renderer.renderScene(*scene);
        ++frames;
        benchmark::DoNotOptimize(wheel->ball()->getPosition());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinningWheelFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
