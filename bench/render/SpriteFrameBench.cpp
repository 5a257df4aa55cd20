// A whole frame, logic and drawing, of many small pictures in motion: N sprites of a 16 x 16
// white picture in rows across the 640 x 960 design, each looping a 0.5 s move by (30, -40),
// a 0.5 s fade to 0.2 and a 0.5 s move back. Timed after half a second of frames, so that
// every sprite is under way; one iteration is one frame of 1/60 s.

#include "engine/2d/Sprite.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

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

void BM_MovingSpritesFrame(benchmark::State& state) {
    HeadlessHost host({kWidth, kHeight});
    auto scene = movingSprites(static_cast<int>(state.range(0)));
    SdlRenderer renderer;
    renderer.fitToDirector();
    host.director().setDrawHandler([&](Scene& running) { renderer.renderScene(running); });
    host.run(scene);
    host.advance(0.5);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.frame();
        benchmark::DoNotOptimize(renderer.pixelAt(320, 480));
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The share of a 60 Hz frame's 16.7 ms that one frame takes.
    state.counters["of_frame_budget"] = spent.count() / static_cast<double>(state.iterations()) * 60;
}
BENCHMARK(BM_MovingSpritesFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
