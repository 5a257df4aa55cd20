#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

class LoadingBar;

// A horizontal slider from 0 to 100: a bar, a progress bar over it and a ball at the
// percentage. A touch on the bar or the ball moves the ball to the touch and keeps following
// it; every change made by touch is reported, changes made by code are not. Loading the bar
// sizes the slider to it unless nine-slice is on.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED };
    using EventCallback = std::function<void(Slider* sender, EventType type)>;

    static RefPtr<Slider> create();
    ~Slider() override;

    void loadBarTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    // Empty names leave that state showing the normal ball.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& capInsets);

    // Kept within 0-100.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // The bar's box or the ball's.
    bool hitTest(const Vec2& worldPoint) const override;

protected:
    Slider();
    void onSizeChanged() override;
    void onStateChanged() override;
    void onTouchPhase(TouchEventType type, Touch* touch) override;

private:
    Scale9Sprite* shownBall() const;
    void placeBall();
    int percentAt(const Vec2& worldPoint) const;

    RefPtr<Scale9Sprite> _bar;
    RefPtr<LoadingBar> _progress;
    RefPtr<Scale9Sprite> _ballNormal;
    RefPtr<Scale9Sprite> _ballPressed;
    RefPtr<Scale9Sprite> _ballDisabled;
    bool _hasPressedBall = false;
    bool _hasDisabledBall = false;
    bool _scale9 = false;
    int _percent = 0;
    EventCallback _eventCallback;
};

} // namespace engine::ui
