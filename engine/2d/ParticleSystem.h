#pragma once

// ParticleSystem: a gravity-mode emitter.
//   settings   emission (total, duration, rate), life, size, colour, spin, motion, texture
//   running    reset / stop, stepping on the scheduler, the live particles
//   drawing    one textured square per particle

#include "engine/2d/Texture2D.h"
#include "engine/base/Node.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// One live particle, in the emitter's own space. Subclasses may read and change them between
// steps (fading, cutting lives short).
struct Particle {
    Vec2 position;
    Vec2 direction; // velocity, points per second
    float radialAccel = 0;
    float tangentialAccel = 0;
    Color4F color;
    Color4F deltaColor; // per second
    float size = 0;
    float deltaSize = 0; // per second
    float rotation = 0;  // degrees, clockwise
    float deltaRotation = 0;
    float timeToLive = 0;
};

// Emits particles at `emissionRate` per second, at most `totalParticles` alive at once, for
// `duration` seconds (DURATION_INFINITY: until stopped). Each particle flies off at `angle`
// (degrees, counter-clockwise from the x axis) with `speed`, pulled by `gravity` and by its
// radial and tangential accelerations, while its size, colour and spin move from start to end
// values over its life. Every setting has a variance: the value drawn is base ± variance.
// The system steps on the scheduler while it is in the running scene.
class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    // As an end size: keep the start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    static RefPtr<ParticleSystem> create(int totalParticles);

    // Every system draws from one generator, so a test can make runs repeat.
    static void setRandomSeed(uint32_t seed);

    // Emission
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }

    // Life
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }

    // Size
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    float getEndSizeVar() const { return _endSizeVar; }

    // Colour (components 0..1)
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

    // Spin (degrees)
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }

    // Motion
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float accel) { _radialAccelVar = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float accel) { _tangentialAccelVar = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    // Particles start at the emitter's origin ± this.
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    const Vec2& getPosVar() const { return _posVar; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }

    // Running
    // Starts emitting afresh: clears the live particles and the elapsed time.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Removes the system from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // One step: emit, then age and move every particle, then onParticlesUpdated.
    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    explicit ParticleSystem(int totalParticles);
    // Called after every step with the live particles already moved.
    virtual void onParticlesUpdated(float dt) {}

    std::vector<Particle> _particles;

private:
    void emit(float dt);
    void addParticle();
    void advanceParticles(float dt);
    static float randomMinus1To1();
    static std::mt19937& generator();

    int _totalParticles;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    float _life = 0, _lifeVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _speed = 0, _speedVar = 0;
    Vec2 _gravity;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _angle = 0, _angleVar = 0;
    Vec2 _posVar;
    RefPtr<Texture2D> _texture;

    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0;
    float _emitCounter = 0;
};

// The drawing kind most code names; every system here draws textured squares.
using ParticleSystemQuad = ParticleSystem;

} // namespace engine
