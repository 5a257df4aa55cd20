// Off-screen frame time of a busy screen: a background, 200 sprites (some turned, scaled or
// faded), 50 labels, and a clipping node holding a strip of cards. At the design size of
// 640 x 960, and at 1080 x 1920, where every design point is four pixels. Then 50 chip
// counters whose texts change every frame, in software and on the GPU path, where texts are
// drawn from glyphs rasterised once.

#include "GlBench.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LayerColor.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSprites = 200;
constexpr int kLabels = 50;
constexpr int kClippedSprites = 40;

// A 64 x 64 card: a colour gradient with soft, transparent corners.
RefPtr<Texture2D> cardPicture() {
    constexpr int side = 64;
    std::vector<uint8_t> rgba(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &rgba[(y * side + x) * 4];
            const bool corner = (x < 6 || x >= side - 6) && (y < 6 || y >= side - 6);
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = 160;
            p[3] = corner ? 0 : 255;
        }
    }
    return Texture2D::createWithPixels(side, side, std::move(rgba), "card");
}

// Places are spread evenly but unordered, the same in every run.
Vec2 place(int i) { return {static_cast<float>((i * 97) % 600) + 20, static_cast<float>((i * 389) % 920) + 20}; }

void addSprites(Scene& scene, Texture2D* card) {
    for (int i = 0; i < kSprites - kClippedSprites; ++i) {
        auto sprite = Sprite::createWithTexture(card);
        sprite->setPosition(place(i));
        if (i % 3 == 1)
            sprite->setRotation(static_cast<float>(i * 7 % 360));
        if (i % 4 == 2)
            sprite->setScale(1.5f);
        if (i % 10 == 5)
            sprite->setRotation3D({0, 45, 0});
        if (i % 5 == 0)
            sprite->setOpacity(180);
        scene.addChild(sprite);
    }
}

void addLabels(Scene& scene) {
    for (int i = 0; i < kLabels; ++i) {
        auto label = Label::createWithSystemFont("Player " + std::to_string(i) + "  1,250,000", "Arial", 20);
        label->setPosition(place(i * 3 + 1));
        scene.addChild(label);
    }
}

// A strip of cards seen through a window, like a list view.
void addClippedStrip(Scene& scene, Texture2D* card) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {600, 300}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(20, 330);
    for (int i = 0; i < kClippedSprites; ++i) {
        auto sprite = Sprite::createWithTexture(card);
        sprite->setPosition(static_cast<float>(i % 10) * 70 - 20, static_cast<float>(i / 10) * 90);
        clip->addChild(sprite);
    }
    scene.addChild(clip);
}

void BM_OffscreenFrame(benchmark::State& state) {
    HeadlessHost host({static_cast<float>(state.range(0)), static_cast<float>(state.range(1))});
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({20, 60, 30, 255}));
    auto card = cardPicture();
    addSprites(*scene, card);
    addLabels(*scene);
    addClippedStrip(*scene, card);
    host.run(scene);

    SdlRenderer renderer;
    renderer.fitToDirector();
    renderer.renderScene(*scene); // the labels make their pictures on the first frame
    for (auto _ : state) {
        renderer.renderScene(*scene);
        benchmark::DoNotOptimize(renderer.pixelAt(320, 480));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OffscreenFrame)->Args({640, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Frames of counters that all change their texts every frame; `finish` waits for the frame.
template <class Finish>
void countFrames(benchmark::State& state, FrameRenderer& renderer, Finish&& finish) {
    HeadlessHost host({640, 960});
    auto scene = Scene::create();
    std::vector<RefPtr<Label>> counters;
    for (int i = 0; i < kLabels; ++i) {
        counters.push_back(Label::createWithSystemFont("0", "Arial", 20));
        counters.back()->setPosition(place(i * 3 + 1));
        scene->addChild(counters.back());
    }
    host.run(scene);
    renderer.fitToDirector();
    long chips = 1250000;
    for (auto _ : state) {
        for (const auto& counter : counters)
            counter->setString(std::to_string(chips += 37));
        renderer.renderScene(*scene);
        finish();
    }
}

void BM_CountingLabels(benchmark::State& state) {
    SdlRenderer renderer;
    countFrames(state, renderer, [&] { benchmark::DoNotOptimize(renderer.pixels().data); });
}
BENCHMARK(BM_CountingLabels)->Unit(benchmark::kMillisecond);

void BM_CountingLabelsGl(benchmark::State& state) {
    withGlRenderer(state, [&](GlRenderer& renderer) { countFrames(state, renderer, [] { glFinish(); }); });
}
BENCHMARK(BM_CountingLabelsGl)->Unit(benchmark::kMillisecond);

} // namespace
