/*
 * Plays key-frame tracks on the widgets below a bound root. play() resets the run, shows frame 0
 * and schedules a timer on the root; from then on tick() turns seconds into frames and applyAt()
 * passes the position to applyTrack() for each track. Tracks hold no widget pointers, only names,
 * so a target that is gone is skipped. Nothing plays until bind() has set a root, and unbind()
 * stops the timer before it forgets that root.
 */
#include "engine/ui/LayoutAnimation.h"

#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Frame counts are float sums of frame times; a hair of tolerance ends exact durations on time.
constexpr float kEpsilon = 1e-4f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

void showPicture(Widget& target, const LayoutAnimation::KeyFrame& key) {
    if (auto* image = dynamic_cast<ImageView*>(&target)) {
        image->loadTexture(key.picture, key.pictureType);
    } else if (auto* button = dynamic_cast<Button*>(&target)) {
        button->loadTextureNormal(key.picture, key.pictureType);
    }
}

} // namespace

RefPtr<LayoutAnimation> LayoutAnimation::create(std::string name, std::vector<Track> tracks, float unitTime) {
    return RefPtr<LayoutAnimation>(new LayoutAnimation(std::move(name), std::move(tracks), unitTime));
}

// A unit time of zero or less is replaced by the default, because tick() divides by it. The
// picture marks start at -1, meaning that no key frame's picture has been shown.
LayoutAnimation::LayoutAnimation(std::string name, std::vector<Track> tracks, float unitTime)
    : _name(std::move(name)), _tracks(std::move(tracks)), _unitTime(unitTime > 0 ? unitTime : kDefaultUnitTime),
      _shownPicture(_tracks.size(), -1) {}

// The scheduled lambda holds a bare `this`, so the timer must be gone before the object is.
LayoutAnimation::~LayoutAnimation() { unbind(); }

void LayoutAnimation::setUnitTime(float seconds) {
    if (seconds > 0)
        _unitTime = seconds;
}

float LayoutAnimation::lastFrame() const {
    float last = 0;
    for (const auto& track : _tracks) {
        if (!track.frames.empty())
            last = std::max(last, track.frames.back().frame);
    }
    return last;
}

// Keeps a plain pointer that does not hold the root alive, so unbind() has to come before the root
// is destroyed.
void LayoutAnimation::bind(Widget* root) { _root = root; }

void LayoutAnimation::unbind() {
    stop();
    _root = nullptr;
}

// Asks the scheduler instead of keeping a flag, so the answer stays right when the root's timers
// are removed from outside.
bool LayoutAnimation::isPlaying() const { return _root && _root->isScheduled(timerKey()); }

void LayoutAnimation::play(bool loop) {
    if (!_root)
        return;
    _loop = loop;
    _elapsedFrames = 0;
    std::fill(_shownPicture.begin(), _shownPicture.end(), -1);
    applyAt(0);
    // Re-arming a running animation keeps its timer; the timer reads the fresh state.
    _root->schedule([this](float dt) { tick(dt); }, timerKey());
}

void LayoutAnimation::stop() {
    if (_root)
        _root->unschedule(timerKey());
}

void LayoutAnimation::tick(float dt) {
    const RefPtr<LayoutAnimation> keepAlive(this);
    _elapsedFrames += dt / _unitTime;
    const float last = lastFrame();
    if (_elapsedFrames + kEpsilon < last) {
        applyAt(_elapsedFrames);
        return;
    }
    if (_loop) {
        // The remainder carries over, so a loop does not drift: with a last frame of 10, reaching
        // 10.5 continues at about 0.5. A length of 0 is handled apart because fmod by zero gives
        // NaN.
        _elapsedFrames = last > 0 ? std::fmod(_elapsedFrames + kEpsilon, last) : 0;
        applyAt(_elapsedFrames);
        return;
    }
    applyAt(last);
    stop();
    // The callback may play this animation again or release it.
    const auto callback = _endCallback;
    if (callback)
        callback();
}

void LayoutAnimation::applyAt(float frame) {
    for (size_t i = 0; i < _tracks.size(); ++i)
        applyTrack(i, frame);
}

void LayoutAnimation::applyTrack(size_t index, float frame) {
    const Track& track = _tracks[index];
    if (track.frames.empty() || !_root)
        return;
    // Found again every frame: a screen may have removed the widget meanwhile.
    Widget* target = track.target.empty() ? _root : Helper::seekWidgetByName(_root, track.target);
    if (!target)
        return;

    const auto& frames = track.frames;
    const auto after = std::upper_bound(frames.begin(), frames.end(), frame + kEpsilon,
                                        [](float f, const KeyFrame& key) { return f < key.frame; });
    // Picks the last key frame at or before the position; of several on the same frame the last
    // one wins. Before the first key frame, the first one's value is held.
    const size_t at = after == frames.begin() ? 0 : static_cast<size_t>(after - frames.begin()) - 1;
    const KeyFrame& key = frames[at];
    Vec2 value = key.value;
    // The tolerance can pick a key frame slightly ahead of the position, which must not be
    // interpolated yet. Otherwise, with keys of 0 at frame 0 and 100 at frame 10, frame 4 gives t
    // = 0.4 and a value of 40.
    if (key.tween && at + 1 < frames.size() && frame > key.frame) {
        const KeyFrame& next = frames[at + 1];
        const float t = std::clamp((frame - key.frame) / (next.frame - key.frame), 0.0f, 1.0f);
        value = {lerp(key.value.x, next.value.x, t), lerp(key.value.y, next.value.y, t)};
    }

    switch (track.property) {
    case Property::POSITION: target->setPosition(value); break;
    case Property::SCALE: target->setScale(value.x, value.y); break;
    case Property::ROTATION: target->setRotation(value.x); break;
    case Property::OPACITY:
        target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value.x, 0.0f, 255.0f))));
        break;
    case Property::VISIBLE: target->setVisible(key.visible); break;
    case Property::PICTURE:
        if (_shownPicture[index] == static_cast<long>(at))
            break;
        _shownPicture[index] = static_cast<long>(at);
        showPicture(*target, key);
        break;
    }
}

} // namespace engine::ui
