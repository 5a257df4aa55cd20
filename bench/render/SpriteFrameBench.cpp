// A whole frame, logic and drawing, of many small pictures in motion: N sprites of a 16 x 16
// white picture in rows across the 640 x 960 design, each looping a 0.5 s move by (30, -40),
// a 0.5 s fade to 0.2 and a 0.5 s move back. Timed after half a second of frames, so that
// every sprite is under way; one iteration is one frame of 1/60 s. Drawn in software, and on
// the GPU path through a windowless EGL context (Mesa's software GL where there is no graphics
// chip), waiting for the GPU to finish every frame.

#include "GlBench.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

constexpr int kSide = 16;
constexpr float kWidth = 640;
constexpr float kHeight = 960;

RefPtr<Texture2D> whitePicture() {
    return Texture2D::createWithPixels(kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 255), "white");
}

RefPtr<Scene> movingSprites(int count) {
    auto scene = Scene::create();
    auto white = whitePicture();
    for (int i = 0; i < count; ++i) {
        auto sprite = Sprite::createWithTexture(white);
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(static_cast<float>(i % 640), kHeight - static_cast<float>(10 * (i / 640)));
        sprite->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {30, -40}), FadeTo::create(0.5f, 51), MoveBy::create(0.5f, {-30, 40})})));
        scene->addChild(sprite);
    }
    return scene;
}

// Frames of `count` moving sprites drawn by `renderer`; `finish` waits for the frame to be drawn.
template <class Finish>
void runFrames(benchmark::State& state, FrameRenderer& renderer, Finish&& finish) {
    HeadlessHost host({kWidth, kHeight});
    auto scene = movingSprites(static_cast<int>(state.range(0)));
    renderer.fitToDirector();
    host.director().setDrawHandler([&](Scene& running) {
        renderer.renderScene(running);
        finish();
    });
    host.run(scene);
    host.advance(0.5);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        host.frame();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The share of a 60 Hz frame's 16.7 ms that one frame takes.
    state.counters["of_frame_budget"] = spent.count() / static_cast<double>(state.iterations()) * 60;
}

void BM_MovingSpritesFrame(benchmark::State& state) {
    SdlRenderer renderer;
    runFrames(state, renderer, [&] { benchmark::DoNotOptimize(renderer.pixels().data); });
}
BENCHMARK(BM_MovingSpritesFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_MovingSpritesFrameGl(benchmark::State& state) {
    withGlRenderer(state, [&](GlRenderer& renderer) { runFrames(state, renderer, [] { glFinish(); }); });
}
BENCHMARK(BM_MovingSpritesFrameGl)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
