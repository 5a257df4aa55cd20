#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/ParticleSystem.h"

// Stars twinkling over the machine: each fades in over the first half of its life and out
// over the second, and once the system is stopped every star fades out within half a life.
class SlotsComponent::ParticleStars : public engine::ParticleSystem {
public:
    static constexpr int kDefaultParticles = 500;
    static constexpr float kLife = 3.0f;
    static constexpr float kHalfLife = kLife / 2;
    static constexpr const char* kTexture = "GUI/Slots/star1.png";

    static engine::RefPtr<ParticleStars> create() { return createWithTotalParticles(kDefaultParticles); }
    static engine::RefPtr<ParticleStars> createWithTotalParticles(int total);

    void update(float dt) override;

protected:
    explicit ParticleStars(int total);

private:
    void fade(engine::Particle& particle, float dt) const;
};
