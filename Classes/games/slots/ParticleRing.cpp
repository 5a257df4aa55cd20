/*
 * Configures a particle system so that its stars leave in all directions at nearly one speed and
 * so form a ring.
 */
#include "games/slots/ParticleRing.h"

#include "engine/2d/TextureCache.h"

using ParticleRing = SlotsComponent::ParticleRing;

engine::RefPtr<ParticleRing> ParticleRing::createWithTotalParticles(int total) {
    engine::RefPtr<ParticleRing> ring(new ParticleRing(total));
    ring->setDuration(1);
    ring->setGravity({0, 0});
    ring->setSpeed(120);
    ring->setSpeedVar(1);
    // The inward pull slows a star from 120 to 30 over its 1.5 seconds of life.
    ring->setRadialAccel(-60);
    ring->setRadialAccelVar(0);
    ring->setAngle(0);
    ring->setAngleVar(360);
    ring->setLife(1.5f);
    ring->setLifeVar(0);
    ring->setStartSize(15);
    ring->setStartSizeVar(4);
    ring->setEndSize(START_SIZE_EQUAL_TO_END_SIZE);
    ring->setStartSpin(600);
    ring->setStartSpinVar(90);
    ring->setStartColor({1, 1, 1, 1});
    ring->setStartColorVar({0, 0, 0, 0});
    ring->setEndColor({1, 1, 1, 0});
    ring->setEndColorVar({0, 0, 0, 0});
    // At this rate the default 100 particles are out in about 0.1 seconds, which keeps the ring
    // thin.
    ring->setEmissionRate(1000);
    ring->setTexture(engine::TextureCache::getInstance().addImage(kTexture));
    return ring;
}
