/*
 * Emits particles over time, moves them and draws them as squares. An update turns elapsed time
 * into new particles, ages and moves the live ones, then calls the subclass hook. addParticle
 * fixes the random start values and the rates of change, so advanceParticles merely integrates
 * them. Positions are in the emitter's space, so live particles follow the node when it moves.
 */
#include "engine/2d/ParticleSystem.h"

// ParticleSystem
//   creation and settings
//   running: emission and stepping
//   drawing

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(clampUnit(unit) * 255.0f)); }

// The particle's own frame: moved to its position and turned clockwise by its rotation.
AffineTransform particleTransform(const Particle& p) {
    const float c = std::cos(radians(p.rotation));
    const float s = std::sin(radians(p.rotation));
    return {c, -s, s, c, p.position.x, p.position.y};
}

} // namespace

// ---- creation and settings ----

ParticleSystem::ParticleSystem(int totalParticles) : _totalParticles(std::max(0, totalParticles)) {
    _particles.reserve(static_cast<size_t>(_totalParticles));
}

RefPtr<ParticleSystem> ParticleSystem::create(int totalParticles) {
    return RefPtr<ParticleSystem>(new ParticleSystem(totalParticles));
}

// The engine is seeded from the system on first use and then shared, so setRandomSeed affects the
// later draws of all systems.
std::mt19937& ParticleSystem::generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void ParticleSystem::setRandomSeed(uint32_t seed) { generator().seed(seed); }

float ParticleSystem::randomMinus1To1() {
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    return spread(generator());
}

// Lowering the limit drops surplus particles from the back at once, and a negative limit counts as
// 0.
void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (_particles.size() > static_cast<size_t>(_totalParticles))
        _particles.resize(static_cast<size_t>(_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) { _texture = RefPtr<Texture2D>(texture); }

// ---- running ----

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Clearing the counter keeps a leftover fraction of an interval from carrying over to the next
// run.
void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystem::update(float dt) {
    // Emission comes before ageing, so a new particle also takes this whole step, and one whose
    // life is no longer than dt is gone before it can be drawn.
    emit(dt);
    advanceParticles(dt);
    onParticlesUpdated(dt);
    // Last: removing may release this system.
    if (_autoRemoveOnFinish && !_active && _particles.empty())
        removeFromParent();
}

void ParticleSystem::emit(float dt) {
    // A rate of zero or less returns before _elapsed grows, so the duration does not run down
    // meanwhile. It also guards the division below.
    if (!_active || _emissionRate <= 0)
        return;
    const float interval = 1.0f / _emissionRate;
    // Time is not saved up while the system is full, which would otherwise cause a burst as soon
    // as particles die.
    if (_particles.size() < static_cast<size_t>(_totalParticles))
        _emitCounter += dt;
    // The remainder stays for the next step: at 10 per second the interval is 0.1, so a step of
    // 0.25 from an empty counter emits two and leaves about 0.05.
    while (_particles.size() < static_cast<size_t>(_totalParticles) && _emitCounter > interval) {
        addParticle();
        _emitCounter -= interval;
    }
    _elapsed += dt;
    // Checked after emitting, so the step that passes the end still emits. With a duration of 1
    // and steps of 0.4, the third step reaches 1.2 and stops the system.
    if (_duration != DURATION_INFINITY && _duration < _elapsed)
        stopSystem();
}

// The order of the random draws is part of the result: adding, removing or swapping one changes
// what a given seed produces.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    p.position = {_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1()};

    const auto vary = [](const Color4F& base, const Color4F& spread) {
        return Color4F{
            clampUnit(base.r + spread.r * randomMinus1To1()), clampUnit(base.g + spread.g * randomMinus1To1()),
            clampUnit(base.b + spread.b * randomMinus1To1()), clampUnit(base.a + spread.a * randomMinus1To1())};
    };
    const Color4F start = vary(_startColor, _startColorVar);
    const Color4F end = vary(_endColor, _endColorVar);
    // A particle that lives for no time never steps; its deltas do not matter.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    // Rates spread the whole change over the life: red going from 0.2 to 1 in 2 seconds gains 0.4
    // per second.
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    p.size = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    // With the marker value deltaSize stays 0, and no random number is drawn for the end size.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) * perSecond;
    }

    p.rotation = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) * perSecond;

    const float angle = radians(_angle + _angleVar * randomMinus1To1());
    const float speed = _speed + _speedVar * randomMinus1To1();
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * randomMinus1To1();
    _particles.push_back(p);
}

void ParticleSystem::advanceParticles(float dt) {
    // The index stays put after a removal, because the slot now holds a particle that has not been
    // stepped yet.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter between particles; fill the gap with the last one.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        const float distance = p.position.length();
        // At the emitter's origin there is no outward direction, so the zero vector avoids a
        // division by zero and leaves gravity alone to act.
        const Vec2 radial = distance > 0 ? p.position / distance : Vec2();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
        // Velocity changes before position, so acceleration already counts in this step: from
        // rest, gravity of -100 over 0.1 seconds gives a speed of -10 and a move of -1.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// ---- drawing ----

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const Color3B tint = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    for (const Particle& p : _particles) {
        // The node's colour multiplies the particle's, and its opacity scales alpha alone. A red
        // of 0.5 under a tint of 128 comes out as 64. Colours that drifted outside 0 to 1 are
        // clamped here.
        const Color4B color{toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                            toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity)};
        if (color.a == 0 || p.size <= 0)
            continue;
        const AffineTransform world = worldTransform.concat(particleTransform(p));
        // Centred on the particle's position, so it turns about its middle.
        const Rect square{-p.size / 2, -p.size / 2, p.size, p.size};
        if (_texture) {
            renderer.drawTexture(*_texture, {{0, 0}, _texture->getContentSize()}, false, world, square, color, false,
                                 false);
        } else {
            renderer.fillRect(world, square, color);
        }
    }
}

} // namespace engine
