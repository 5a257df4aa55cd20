#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

// A named animation of a loaded layout: key frames on widgets found by name below the
// layout's root. Time is counted in frames of `unitTime` seconds and comes from the root's
// scheduler, so it pauses while the root is off the running scene and stops when it is
// cleaned up.
class LayoutAnimation : public Ref {
public:
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, PICTURE };

    struct KeyFrame {
        float frame = 0;
        // Position or scale (x, y); rotation and opacity use x.
        Vec2 value;
        bool visible = true;
        std::string picture;
        Widget::TextureResType pictureType = Widget::TextureResType::LOCAL;
        // Interpolate towards the next key frame; otherwise hold this value until it.
        bool tween = true;
    };

    struct Track {
        // A widget name below the root; empty for the root itself.
        std::string target;
        Property property = Property::POSITION;
        // In ascending frame order.
        std::vector<KeyFrame> frames;
    };

    static constexpr float kDefaultUnitTime = 1.0f / 60;

    static RefPtr<LayoutAnimation> create(std::string name, std::vector<Track> tracks,
                                          float unitTime = kDefaultUnitTime);
    ~LayoutAnimation() override;

    const std::string& getName() const { return _name; }
    // Seconds per frame; changing it while playing changes the speed from there on.
    void setUnitTime(float seconds);
    float getUnitTime() const { return _unitTime; }
    float getDuration() const { return lastFrame() * _unitTime; }

    // Shows the first frame now and runs from the next frame on. A looped run never ends by
    // itself; a single run ends on the frame that reaches the last key frame, shows it and
    // then calls the end callback.
    void play(bool loop);
    // Leaves the widgets as they are; the end callback is not called.
    void stop();
    bool isPlaying() const;
    void setEndCallback(std::function<void()> callback) { _endCallback = std::move(callback); }

    // The root that owns this animation (Widget::addLayoutAnimation); unbinding stops it.
    void bind(Widget* root);
    void unbind();

private:
    LayoutAnimation(std::string name, std::vector<Track> tracks, float unitTime);
    float lastFrame() const;
    std::string timerKey() const { return "LayoutAnimation:" + _name; }
    void tick(float dt);
    void applyAt(float frame);
    void applyTrack(size_t index, float frame);

    std::string _name;
    std::vector<Track> _tracks;
    float _unitTime;
    Widget* _root = nullptr;
    float _elapsedFrames = 0;
    bool _loop = false;
    // Per track, the key frame whose picture is shown, so pictures load once per change.
    std::vector<long> _shownPicture;
    std::function<void()> _endCallback;
};

} // namespace engine::ui
