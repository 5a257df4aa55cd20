// Frame cost of the 2-D nodes: sprites running actions, and a full particle system. Each frame
// is the director's frame (actions, updates) followed by the draw walk into a null renderer,
// so the figures leave out only the pixel work of a real renderer.

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderVisitor.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

RefPtr<Texture2D> squareTexture() {
    return Texture2D::createWithPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255), "square");
}

void frameAndDraw(HeadlessHost& host, Renderer& renderer) {
    host.frame();
    RenderVisitor(renderer).visit(*host.scene());
}

void BM_FrameOfSpritesWithActions(benchmark::State& state) {
    HeadlessHost host;
    NullRenderer renderer;
    RefPtr<Texture2D> texture = squareTexture();
    auto scene = Scene::create();
    for (int i = 0; i < state.range(0); ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640 * 20));
        scene->addChild(sprite);
        sprite->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 90), MoveBy::create(0.5f, {-10, 0})})));
    }
    host.run(scene);
    for (auto _ : state)
        frameAndDraw(host, renderer);
}
BENCHMARK(BM_FrameOfSpritesWithActions)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfParticleSystem(benchmark::State& state) {
    HeadlessHost host;
    NullRenderer renderer;
    auto scene = Scene::create();
    const auto total = static_cast<int>(state.range(0));
    auto system = ParticleSystem::create(total);
    system->setTexture(squareTexture().get());
    system->setEmissionRate(static_cast<float>(total)); // refills as fast as they die
    system->setLife(1);
    system->setLifeVar(0.2f);
    system->setSpeed(120);
    system->setSpeedVar(20);
    system->setAngleVar(360);
    system->setRadialAccel(-60);
    system->setTangentialAccel(30);
    system->setGravity({0, -50});
    system->setStartSize(15);
    system->setStartSizeVar(4);
    system->setEndSize(2);
    system->setStartSpin(0);
    system->setEndSpin(600);
    system->setStartColor({1, 1, 1, 1});
    system->setEndColor({1, 1, 1, 0});
    scene->addChild(system);
    host.run(scene);
    host.advance(2); // full before measuring
    for (auto _ : state)
        frameAndDraw(host, renderer);
    state.counters["particles"] = system->getParticleCount();
}
BENCHMARK(BM_FrameOfParticleSystem)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
