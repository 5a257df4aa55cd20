/*
 * Keeps one whole-number percentage and draws it as a bar, a progress bar and three stacked balls,
 * of which one is visible. A touch is turned into a percentage by percentAt and goes through
 * setPercent, which updates the progress bar and the balls before the listener is told. Size
 * changes take their own path, stretching both bars and placing the balls again from the stored
 * percentage. Which ball shows depends on the widget's state and on which pictures were given, not
 * on the percentage.
 */
#include "engine/ui/Slider.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/base/Touch.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PictureLoader.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<Slider> Slider::create() { return RefPtr<Slider>(new Slider()); }

Slider::Slider()
    : _bar(PictureLoader::createPlainSprite()), _progress(LoadingBar::create()),
      _ballNormal(PictureLoader::createPlainSprite()), _ballPressed(PictureLoader::createPlainSprite()),
      _ballDisabled(PictureLoader::createPlainSprite()) {
    // With its anchor in the corner, the progress bar covers the slider when onSizeChanged puts it
    // at 0, 0.
    _progress->setAnchorPoint({0, 0});
    addRendererChild(_bar, kRendererZ);
    addRendererChild(_progress, kRendererZ);
    addRendererChild(_ballNormal, kOverlayZ);
    addRendererChild(_ballPressed, kOverlayZ);
    addRendererChild(_ballDisabled, kOverlayZ);
    setTouchEnabled(true);
    // Leaves just the normal ball visible from the start, as no pressed or disabled picture has
    // been given yet.
    onStateChanged();
}

Slider::~Slider() = default;

// ---- pictures ----

void Slider::loadBarTexture(const std::string& picture, TextureResType type) {
    PictureLoader::show(*_bar, picture, type);
    _bar->setScale9Enabled(_scale9);
    // With nine-slice on, the slider keeps its size and the bar is stretched to it; otherwise the
    // slider takes the picture's own size.
    if (_scale9) {
        onSizeChanged();
    } else {
        setContentSize(_bar->getOriginalSize());
    }
}

void Slider::loadProgressBarTexture(const std::string& picture, TextureResType type) {
    _progress->loadTexture(picture, type);
    onSizeChanged();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    PictureLoader::show(*_ballNormal, normal, type);
    PictureLoader::show(*_ballPressed, pressed, type);
    PictureLoader::show(*_ballDisabled, disabled, type);
    // shownBall relies on these flags, so loading an empty name later also brings the normal ball
    // back for that state.
    _hasPressedBall = !pressed.empty();
    _hasDisabledBall = !disabled.empty();
    onStateChanged();
}

void Slider::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    _bar->setScale9Enabled(enabled);
    onSizeChanged();
}

void Slider::setCapInsets(const Rect& capInsets) {
    _bar->setCapInsets(capInsets);
    _progress->setCapInsets(capInsets);
}

void Slider::onSizeChanged() {
    const Size& size = getContentSize();
    _bar->setContentSize(size);
    _bar->setPosition(size.width / 2, size.height / 2);
    // The progress bar always spans the slider, nine-slice or not, so percentages line up.
    _progress->setScale9Enabled(_scale9);
    _progress->setContentSize(size);
    _progress->setPosition(0, 0);
    placeBall();
}

// ---- value ----

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, 100);
    _progress->setPercent(static_cast<float>(_percent));
    placeBall();
}

// Hidden balls move too, so a state change only has to switch visibility. At width 200 and 25
// percent all three sit at x = 50.
void Slider::placeBall() {
    const Size& size = getContentSize();
    const Vec2 at{size.width * static_cast<float>(_percent) / 100, size.height / 2};
    for (Scale9Sprite* ball : {_ballNormal.get(), _ballPressed.get(), _ballDisabled.get()})
        ball->setPosition(at);
}

// Disabled wins over pressed, and a state without its own picture falls through to the normal
// ball.
Scale9Sprite* Slider::shownBall() const {
    if (!isBright() && _hasDisabledBall)
        return _ballDisabled.get();
    if (isHighlighted() && _hasPressedBall)
        return _ballPressed.get();
    return _ballNormal.get();
}

void Slider::onStateChanged() {
    const Scale9Sprite* shown = shownBall();
    for (Scale9Sprite* ball : {_ballNormal.get(), _ballPressed.get(), _ballDisabled.get()}) {
        ball->setVisible(ball == shown);
    }
}

// ---- touch ----

bool Slider::hitTest(const Vec2& worldPoint) const {
    // At 0 or 100 percent the ball is centred on the bar's edge, so the part sticking out must be
    // tested separately. Only the visible ball counts.
    const bool onSlider = boxContains(*this, worldPoint) || boxContains(*shownBall(), worldPoint);
    return onSlider && ClippingNode::isVisibleThroughClipping(this, worldPoint);
}

// Rounds to the nearest percent and clamps touches beyond the ends: at width 300, x = 100 gives 33
// and x = 330 gives 100.
int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    // Avoids dividing by zero; returning the current value makes onTouchPhase see no change.
    if (width <= 0)
        return _percent;
    const float x = convertToNodeSpace(worldPoint).x;
    return std::clamp(static_cast<int>(std::lround(x / width * 100)), 0, 100);
}

void Slider::onTouchPhase(TouchEventType type, Touch* touch) {
    // Other phases leave the value where the last press or move put it.
    if (type != TouchEventType::BEGAN && type != TouchEventType::MOVED)
        return;
    const int percent = percentAt(touch->getLocation());
    // Moves too small to change the whole percent are not reported.
    if (percent == _percent)
        return;
    setPercent(percent);
    if (!_eventCallback)
        return;
    // The copy keeps the running callback alive if the listener replaces it through
    // addEventListener.
    const EventCallback callback = _eventCallback;
    callback(this, EventType::ON_PERCENTAGE_CHANGED);
}

} // namespace engine::ui
