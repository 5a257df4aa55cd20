// Frame cost of the scheduler and the action manager.

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Measures a frame over a flat scene of like nodes, with and without running actions, and the cost
// of dropping all actions at once. The benchmarks take their node count from the registered
// argument and have the scene built here. The callbacks hold `calls` by reference, so the caller's
// counter must outlive every frame that runs them.
RefPtr<Scene> sceneOf(int nodes, bool withActions, int& calls) {
    auto scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        if (!withActions)
            continue;
        // One pass lasts 0.5 + 0.25 + 0.1 = 0.85 s and then adds one to the counter.
        node->runAction(RepeatForever::create(Sequence::create({
            MoveBy::create(0.5f, {10, 0}),
            FadeTo::create(0.25f, 128),
            DelayTime::create(0.1f),
            CallFunc::create([&calls] { ++calls; }),
        })));
    }
    return scene;
}

void BM_FrameWithRunningSequences(benchmark::State& state) {
    HeadlessHost host;
    int calls = 0;
    host.run(sceneOf(static_cast<int>(state.range(0)), true, calls));
    for (auto _ : state)
        host.frame();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameWithRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleNodes(benchmark::State& state) {
    HeadlessHost host;
    int calls = 0;
    host.run(sceneOf(static_cast<int>(state.range(0)), false, calls));
    for (auto _ : state)
        host.frame();
}
BENCHMARK(BM_FrameWithIdleNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A screen torn down: every target's actions stopped at once.
void BM_StoppingEveryAction(benchmark::State& state) {
    HeadlessHost host;
    int calls = 0;
    for (auto _ : state) {
        // Removing the actions leaves nothing for a second go, so each iteration needs a new
        // scene, built off the clock.
        state.PauseTiming();
        host.run(sceneOf(static_cast<int>(state.range(0)), true, calls));
        state.ResumeTiming();
        host.director().getActionManager().removeAllActions();
    }
}
BENCHMARK(BM_StoppingEveryAction)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
