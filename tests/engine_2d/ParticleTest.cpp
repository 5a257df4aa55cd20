/*
 * Runs particle systems through simulated time and checks how many particles live, where they are
 * and when a system ends. Systems step only while they are in the running scene, so the tests add
 * them and then advance the host. Random values come from a seed shared by the systems, which the
 * fixture sets before each test to keep the results repeatable.
 */
#include "TestSupport.h"

#include "engine/2d/ParticleSystem.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

class ParticleTest : public Fixture2d {
protected:
    RefPtr<Scene> scene = Scene::create();

    void SetUp() override {
        ParticleSystem::setRandomSeed(7);
        host.run(scene);
    }

    // A steady stream: 10 a second, each living 3 s.
    RefPtr<ParticleSystem> stream() {
        // Room for 500 is far above the 30 that can live at once, so the limit plays no part here.
        auto system = ParticleSystem::create(500);
        system->setEmissionRate(10);
        system->setLife(3);
        system->setStartSize(13);
        // Sizes spread from 13 - 4 = 9 to 13 + 4 = 17.
        system->setStartSizeVar(4);
        system->setPosVar({250, 150});
        scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleTest, AStreamFillsUpToRateTimesLifeAndDrainsAfterStopping) {
    auto system = stream();
    host.advance(1);
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
    host.advance(4);
    EXPECT_NEAR(system->getParticleCount(), 30, 1) << "as many die as are born";
    for (const Particle& p : system->getParticles()) {
        EXPECT_LE(std::abs(p.position.x), 250);
        EXPECT_GE(p.size, 9);
        EXPECT_LE(p.size, 17);
    }
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Slightly more than one life of 3 s, so even the particle born last is gone.
    host.advance(3.1);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Makes a stopped system emit again.
    system->resetSystem();
    host.advance(1);
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
}

TEST_F(ParticleTest, ABurstStopsAfterItsDurationAndNeverExceedsItsTotal) {
    auto burst = ParticleSystem::create(100);
    burst->setDuration(1);
    burst->setEmissionRate(1000);
    burst->setLife(1.5f);
    burst->setSpeed(120);
    burst->setSpeedVar(1);
    burst->setAngleVar(360);
    burst->setRadialAccel(-60);
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    host.advance(0.2);
    // 1000 a second for 0.2 s would give 200 particles; the total of 100 caps it, and none has
    // died yet.
    EXPECT_EQ(burst->getParticleCount(), 100);
    // The oldest have flown outwards for 0.2 s at about 120 a second, slowed by the pull inwards.
    float farthest = 0;
    for (const Particle& p : burst->getParticles())
        farthest = std::max(farthest, p.position.length());
    EXPECT_GT(farthest, 20);
    // The top speed is 120 + 1, so 24.2 is out of reach even without the pull.
    EXPECT_LT(farthest, 121 * 0.2f);
    // 1.1 s in all, just past the duration of 1 s.
    host.advance(0.9);
    EXPECT_FALSE(burst->isActive());
    // At 2.6 s even a particle born at 1 s has outlived its 1.5 s. The local reference keeps the
    // removed system valid for the check.
    host.advance(1.5);
    EXPECT_EQ(burst->getParent(), nullptr) << "removed once the last particle died";
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    const auto run = [this] {
        ParticleSystem::setRandomSeed(42);
        auto system = stream();
        host.advance(1);
        std::vector<float> xs;
        for (const Particle& p : system->getParticles())
            xs.push_back(p.position.x);
        // Otherwise this system would go on stepping in the second run and draw from the same
        // random sequence.
        system->removeFromParent();
        return xs;
    };
    EXPECT_EQ(run(), run());
}

// What a subclass does: change the live particles after every step.
class FadingStars : public ParticleSystem {
public:
    FadingStars() : ParticleSystem(50) {
        setEmissionRate(60);
        setLife(10);
        setStartSize(4);
        // Start and end alpha are both 0, so the system's own colour change adds nothing and any
        // visible alpha comes from the subclass.
        setStartColor({1, 1, 1, 0});
        setEndColor({1, 1, 1, 0});
    }
    int steps = 0;

protected:
    // Runs once a step, after the system has moved its particles. Adding dt makes alpha equal to
    // the age in seconds, up to 1.
    void onParticlesUpdated(float dt) override {
        ++steps;
        for (Particle& p : _particles)
            p.color.a = std::min(1.0f, p.color.a + dt);
    }
};

TEST_F(ParticleTest, ASubclassSeesAndChangesTheLiveParticlesEveryStep) {
    RefPtr<FadingStars> stars(new FadingStars());
    scene->addChild(stars);
    host.advance(0.5);
    // 0.5 s at 60 steps a second. The 30 or so particles born by then stay below the limit of 50.
    EXPECT_EQ(stars->steps, 30);
    ASSERT_GT(stars->getParticleCount(), 0);
    EXPECT_GT(stars->getParticles().front().color.a, 0.4f) << "the oldest has faded in for about half a second";

    RecordingRenderer renderer;
    RenderVisitor(renderer).visit(*stars);
    // One draw call for each live particle.
    EXPECT_EQ(renderer.calls().size(), static_cast<size_t>(stars->getParticleCount()));
}

TEST_F(ParticleTest, ASystemOffTheSceneDoesNotStep) {
    auto system = ParticleSystem::create(10);
    system->setEmissionRate(100);
    system->setLife(1);
    host.advance(1);
    EXPECT_EQ(system->getParticleCount(), 0);
}

} // namespace
