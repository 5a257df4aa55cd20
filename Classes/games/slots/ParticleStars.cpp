#include "games/slots/ParticleStars.h"

#include "engine/2d/TextureCache.h"

using ParticleStars = SlotsComponent::ParticleStars;

ParticleStars::ParticleStars(int total) : engine::ParticleSystem(total) {}

engine::RefPtr<ParticleStars> ParticleStars::createWithTotalParticles(int total) {
    engine::RefPtr<ParticleStars> stars(new ParticleStars(total));
    stars->setDuration(DURATION_INFINITY);
    stars->setGravity({0, 0});
    stars->setPosVar({250, 150});
    stars->setLife(kLife);
    stars->setLifeVar(0);
    stars->setStartSize(13);
    stars->setStartSizeVar(4);
    stars->setEndSize(START_SIZE_EQUAL_TO_END_SIZE);
    stars->setStartSpin(500);
    stars->setStartColor({1, 1, 1, 0});
    stars->setEndColor({1, 1, 1, 1});
    stars->setEmissionRate(10);
    stars->setTexture(engine::TextureCache::getInstance().addImage(kTexture));
    return stars;
}

// The alpha of a star belongs to this rule alone, so the colour ramp of the emitter does not
// move it as well.
void ParticleStars::fade(engine::Particle& particle, float dt) const {
    particle.deltaColor.a = 0;
    if (!isActive() && particle.timeToLive - dt > kHalfLife)
        particle.timeToLive = kHalfLife + dt;
    const float remaining = particle.timeToLive - dt;
    const float step = dt / kHalfLife;
    if (remaining > kHalfLife)
        particle.color.a += step;
    else if (remaining > 0 && particle.color.a - step >= 0)
        particle.color.a -= step;
}

void ParticleStars::update(float dt) {
    for (engine::Particle& particle : _particles)
        fade(particle, dt);
    engine::ParticleSystem::update(dt);
    // Stars born in this step start their own ramp next frame.
    for (engine::Particle& particle : _particles)
        particle.deltaColor.a = 0;
}
