#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/ParticleSystem.h"

// A one-second burst of stars that spreads in a ring and fades.
class SlotsComponent::ParticleRing : public engine::ParticleSystem {
public:
    static constexpr int kDefaultParticles = 100;
    static constexpr const char* kTexture = "GUI/Slots/star1.png";

    static engine::RefPtr<ParticleRing> create() { return createWithTotalParticles(kDefaultParticles); }
    static engine::RefPtr<ParticleRing> createWithTotalParticles(int total);

protected:
    explicit ParticleRing(int total) : engine::ParticleSystem(total) {}
};
