// Sections: the wheel · the result board · the win counter · the waiting overlay · the
// winning-chips effect.

#include "games/roulette/RouletteComponent.h"

#include "core/Utility.h"
#include "games/roulette/RouletteLogic.h"

#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Label.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/LayerColor.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

using engine::RefPtr;
using engine::Vec2;

namespace {

// Degrees between the points of the ball's path. Sixteen steps make a circle, so the 32 lap points
// below make two laps.
constexpr float kPointStep = 22.5f;
constexpr int kLapPoints = 32;
constexpr float kStartAngle = 90;
// Four full turns: they lengthen the spin without changing where the wheel stops.
constexpr float kWholeTurns = 1440;
constexpr float kAfterTurn = 120;
constexpr float kAfterTurnSeconds = 3;
constexpr float kWheelEase = 5;
constexpr float kBallEase = 1.4f;
constexpr float kLapSeconds = 2;
constexpr float kSpiralSeconds = 5;
constexpr float kHangAbove = 320;
// One start opacity per trail. resetRoulette indexes this by trail, so kTrails must not exceed its
// length.
constexpr std::uint8_t kTrailOpacities[] = {80, 60, 40};
constexpr float kTrailLag = 0.1f;
constexpr float kTrailFadeSeconds = 5;
constexpr float kTrailFadeEase = 2;
constexpr float kDropDelay = 0.3f;
constexpr float kWobble = 1.5f;
constexpr float kLandedScale = 0.7f;

// A uniform draw in [0, 1) from the process generator that the rooms share.
double uniform() { return static_cast<double>(lrand48()) / 2147483648.0; }

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

Vec2 polar(float radius, float degrees) {
    return {radius * std::cos(radians(degrees)), radius * std::sin(radians(degrees))};
}

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

// Every child and grandchild, for the fades that the engine does not cascade here.
void forEachDescendant(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    for (const auto& child : node->getChildren()) {
        visit(child.get());
        forEachDescendant(child.get(), visit);
    }
}

// Lasts hold + 1 seconds: half a second in, the hold, half a second out.
RefPtr<engine::FiniteTimeAction> fadeInHoldOut(float hold) {
    return engine::Sequence::create(
        {engine::FadeIn::create(0.5f), engine::DelayTime::create(hold), engine::FadeOut::create(0.5f)});
}

} // namespace

// ---- the wheel ----

RefPtr<RouletteComponent::Roulette> RouletteComponent::Roulette::create(const Vec2& home) {
    RefPtr<Roulette> roulette(new Roulette());
    if (!roulette->init(home))
        return nullptr;
    return roulette;
}

bool RouletteComponent::Roulette::init(const Vec2& home) {
    _home = home;
    auto wheel = engine::Sprite::create(kWheelPicture);
    _wheel = wheel.get();
    addChild(wheel);
    for (int i = 0; i < kTrails; ++i) {
        auto trail = engine::Sprite::createWithTexture(_wheel->getTexture());
        _trails.push_back(trail.get());
        addChild(trail);
    }
    // An empty node inside the wheel. rollToNumber moves it onto the winning pocket, and landBall
    // hangs the ball on it so that the wheel's rotation carries both.
    auto pocket = engine::Node::create();
    _pocket = pocket.get();
    _wheel->addChild(pocket);
    auto light = engine::Sprite::create(kLightPicture);
    _light = light.get();
    addChild(light);
    auto ball = engine::Sprite::create(kBallPicture);
    _ball = ball.get();
    addChild(ball);
    // Has to come last, because it touches the wheel, the trails, the pocket and the ball made
    // above.
    resetRoulette();
    return true;
}

// Puts everything back to the start of a spin. It leaves the actions of this node itself running,
// because it is also a step of rollToNumber's sequence and the onDone step must still follow it.
void RouletteComponent::Roulette::resetRoulette() {
    stopSpinSound();
    setPosition(_home);
    _wheel->stopAllActions();
    _wheel->setRotation(0);
    _wheel->setPosition(0, 0);
    for (std::size_t i = 0; i < _trails.size(); ++i) {
        _trails[i]->stopAllActions();
        _trails[i]->setOpacity(kTrailOpacities[i]);
        _trails[i]->setRotation(0);
    }
    _pocket->setPosition(0, 0);
    // After a spin the ball is a child of the pocket. The reference keeps it alive between leaving
    // that parent and joining this one.
    RefPtr<engine::Sprite> ball(_ball);
    ball->stopAllActions();
    if (ball->getParent() != this) {
        ball->removeFromParentAndCleanup(false);
        addChild(ball);
    }
    // The top of the track, which is kStartAngle, where the lap points begin.
    ball->setPosition(0, kTrackRadius);
    ball->setScale(1);
}

// Spins so that the ball ends in the pocket of the number, which is decided beforehand: the ball's
// resting place is drawn at random and the wheel's turn is fitted to it. For an invalid number
// nothing happens and neither callback runs, so a caller must not wait for them.
void RouletteComponent::Roulette::rollToNumber(int number, std::function<void()> onLanded,
                                               std::function<void()> onDone) {
    if (!RouletteLogic::validNumber(number))
        return;
    const float angle = _angles.count(number) ? _angles.at(number) : 0;
    // The table's angles run clockwise from the top, while polar counts counterclockwise from the
    // right. An angle of 90 gives 0, the right-hand side.
    _theta = 90 - angle;
    const engine::Size wheelSize = _wheel->getContentSize();
    // Positions inside the wheel count from its lower left corner, hence the half size to reach
    // the centre.
    _pocket->setPosition(Vec2(wheelSize.width / 2, wheelSize.height / 2) + polar(kPocketRadius, _theta));
    // A loop still playing must end before its id is overwritten, or it could no longer be
    // stopped.
    stopSpinSound();
    _spinSound = audio().playEffect(kSpinSound, true);

    const float drop = engine::Director::getInstance().getVisibleSize().height / 2 + kHangAbove;
    // The waits subtract the slides, so onLanded comes kLandedAt seconds after the start and the
    // whole run takes kSpinSeconds. That needs kLandedAt to be at least kSlideSeconds, and
    // kSpinSeconds at least the sum of both.
    runAction(engine::Sequence::create({
        engine::MoveBy::create(kSlideSeconds, Vec2(0, -drop)),
        engine::DelayTime::create(kLandedAt - kSlideSeconds),
        engine::CallFunc::create(std::move(onLanded)),
        engine::DelayTime::create(kSpinSeconds - kLandedAt - kSlideSeconds),
        engine::MoveBy::create(kSlideSeconds, Vec2(0, drop)),
        engine::CallFunc::create([this] { resetRoulette(); }),
        engine::CallFunc::create(std::move(onDone)),
    }));
    // Where the ball stops on the screen, in whole degrees clockwise from the top, 0 to 358.
    const int rest = static_cast<int>(uniform() * 359);
    spinWheel(turnOffset(rest, angle));
    runBall(rest);
}

// The clockwise turn that brings a pocket from its angle to rest. With rest 100 and angle 200 it
// is 260, since 200 + 260 = 460, which is 100 again. The added 360 keeps the result from going
// negative for angles up to 360, and the fraction of the angle is cut off.
int RouletteComponent::Roulette::turnOffset(int rest, float angle) {
    return (rest + 360 - static_cast<int>(angle)) % 360;
}

std::vector<Vec2> RouletteComponent::Roulette::lapPoints() {
    std::vector<Vec2> points;
    for (int i = 0; i < kLapPoints; ++i)
        points.push_back(polar(kTrackRadius, kStartAngle + kPointStep * static_cast<float>(i)));
    return points;
}

// The path inwards: one full circle (the 16 steps) plus the way to the resting place, losing the
// same bit of radius at each step. With rest 90, toGo is 270 and there are 12 + 16 = 28 steps.
// Since rest stays below 360, steps is at least 16 and the division is sound.
std::vector<Vec2> RouletteComponent::Roulette::spiralPoints(int rest) {
    const float toGo = static_cast<float>(360 - rest);
    const int steps = static_cast<int>(toGo / kPointStep + 16);
    const float fall = (kTrackRadius - kPocketRadius) / static_cast<float>(steps);
    std::vector<Vec2> points;
    for (int j = 0; j <= steps; ++j) {
        // The count goes on from the lap, so the first point here lies one step after the last lap
        // point.
        const float degrees = kStartAngle + kPointStep * static_cast<float>(kLapPoints + j);
        points.push_back(polar(kTrackRadius - fall * static_cast<float>(j), degrees));
    }
    // The steps are whole, so they can stop short of the goal by less than 22.5 degrees; this
    // point closes the gap. Its angle, 450 - rest, is the same place as rest measured clockwise
    // from the top, where the wheel brings the pocket.
    points.push_back(polar(kPocketRadius, toGo + kStartAngle));
    return points;
}

// The turn is relative, so it lands right only from rotation 0, where resetRoulette leaves the
// wheel. The slow turn afterwards carries the landed ball along.
void RouletteComponent::Roulette::spinWheel(int offset) {
    const float turn = static_cast<float>(offset) + kWholeTurns;
    _wheel->runAction(engine::Sequence::create({
        engine::EaseOut::create(engine::RotateBy::create(kBallSeconds, turn), kWheelEase),
        engine::RotateBy::create(kAfterTurnSeconds, kAfterTurn),
    }));
    for (int k = 1; k <= kTrails; ++k) {
        // The trails repeat the wheel's turn a little later, so they drag behind it. The fade is
        // shortened by the same lag: trail 2 waits 0.2 s and fades for 4.8 s, and so all of them
        // vanish 5 s after the start.
        const float lag = kTrailLag * static_cast<float>(k);
        _trails[k - 1]->runAction(engine::Sequence::create({
            engine::DelayTime::create(lag),
            engine::Spawn::create({
                engine::EaseOut::create(engine::RotateBy::create(kBallSeconds, turn), kWheelEase),
                engine::EaseOut::create(engine::FadeOut::create(kTrailFadeSeconds - lag), kTrailFadeEase),
            }),
        }));
    }
}

// Two laps in two seconds, then the slowing spiral for five, so landBall comes seven seconds after
// the start. The wheel's main turn has to be over by then for the ball to meet its pocket.
void RouletteComponent::Roulette::runBall(int rest) {
    _ball->runAction(engine::Sequence::create({
        engine::CardinalSplineTo::create(kLapSeconds, lapPoints(), 0),
        engine::EaseOut::create(engine::CardinalSplineTo::create(kSpiralSeconds, spiralPoints(rest), 0), kBallEase),
        engine::CallFunc::create([this] { landBall(); }),
    }));
}

// From here on the ball sits in its pocket and turns with the wheel.
void RouletteComponent::Roulette::landBall() {
    // Holds the ball while it has no parent. The removal skips the cleanup because this runs from
    // the ball's own sequence.
    RefPtr<engine::Sprite> ball(_ball);
    ball->removeFromParentAndCleanup(false);
    _pocket->addChild(ball);
    ball->setPosition(0, 0);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kDropDelay),
        engine::CallFunc::create([this] {
            stopSpinSound();
            audio().playEffect(kDropSound);
        }),
    }));
    wobbleBall();
}

// Rocks the ball along the rim, at right angles to the pocket's radius. The moves add up to
// nothing: +1, then four times -2 and three times +2, then +1, so the ball ends at the pocket's
// centre. Changing the count of 7 to an even one would leave it off centre.
void RouletteComponent::Roulette::wobbleBall() {
    const Vec2 side = Vec2(-std::sin(radians(_theta)), std::cos(radians(_theta))) * kWobble;
    std::vector<RefPtr<engine::FiniteTimeAction>> steps{engine::MoveBy::create(0.1f, side)};
    for (int i = 0; i < 7; ++i)
        steps.push_back(engine::MoveBy::create(0.05f, side * (i % 2 == 0 ? -2.0f : 2.0f)));
    steps.push_back(engine::MoveBy::create(0.05f, side));
    _ball->runAction(
        engine::Spawn::create({engine::Sequence::create(std::move(steps)), engine::ScaleTo::create(1, kLandedScale)}));
}

// A negative id means that no loop is playing, so repeated calls do nothing.
void RouletteComponent::Roulette::stopSpinSound() {
    if (_spinSound < 0)
        return;
    audio().stopEffect(_spinSound);
    _spinSound = -1;
}

// ---- the result board ----

RefPtr<RouletteComponent::ResultBoard> RouletteComponent::ResultBoard::createWithResult(int number, int colour) {
    RefPtr<ResultBoard> board(new ResultBoard());
    if (!board->initWithResult(number, colour))
        return nullptr;
    return board;
}

// Refuses a number or colour out of range, and createWithResult then returns null. The colour's
// value picks the background picture, so the order of that enum is tied to the file names.
bool RouletteComponent::ResultBoard::initWithResult(int number, int colour) {
    if (!RouletteLogic::validNumber(number) || colour < RouletteLogic::Black || colour > RouletteLogic::Green)
        return false;
    char picture[48];
    std::snprintf(picture, sizeof picture, kBackground, colour);
    auto background = engine::Sprite::create(picture);
    background->setScaleX(1.86f);
    background->setPosition(0, -9);
    addChild(background);
    auto frame = engine::Sprite::create(kFrame);
    addChild(frame);
    _text = RouletteLogic::numberText(number);
    auto digits = engine::Label::createWithCharMap(kDigits, 48, 58, '0');
    digits->setString(_text);
    digits->setPosition(0, -10);
    addChild(digits);
    // The board starts invisible; showResult fades it in.
    for (const auto& child : getChildren())
        child->setOpacity(0);
    return true;
}

// The fades take 3 s, but done runs on a timer of its own after kShowSeconds. The board does not
// remove itself.
void RouletteComponent::ResultBoard::showResult(std::function<void()> done) {
    for (const auto& child : getChildren())
        child->runAction(fadeInHoldOut(2));
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kShowSeconds), engine::CallFunc::create(std::move(done))}));
}

// ---- the win counter ----

RefPtr<RouletteComponent::Counter> RouletteComponent::Counter::createWithNum(std::int64_t amount, Callback callback) {
    RefPtr<Counter> counter(new Counter());
    if (!counter->initWithNum(amount, std::move(callback)))
        return nullptr;
    return counter;
}

// The sheet has five glyphs to a row: digits in the first two rows, the letters in the third. '7'
// is column 2 of row 1 and 'M' column 1 of row 2, counting from 0. Any other character gives an
// empty rectangle, which initWithNum reads as no glyph.
engine::Rect RouletteComponent::Counter::glyphRect(char c) {
    if (c >= '0' && c <= '9') {
        const int digit = c - '0';
        return {kGlyphWidth * static_cast<float>(digit % 5), kGlyphHeight * static_cast<float>(digit / 5), kGlyphWidth,
                kGlyphHeight};
    }
    static const std::string kLetters = "KMB.";
    const std::size_t letter = kLetters.find(c);
    if (letter == std::string::npos)
        return {};
    return {kGlyphWidth * static_cast<float>(letter), kGlyphHeight * 2, kGlyphWidth, kGlyphHeight};
}

// Fails for zero or less, so createWithNum returns null when there is no win to show. A layout
// that does not load is left out, and the digits still appear.
bool RouletteComponent::Counter::initWithNum(std::int64_t amount, Callback callback) {
    if (amount <= 0)
        return false;
    _callback = std::move(callback);
    if (auto layout = engine::ui::LayoutReader::load(kLayout)) {
        const engine::Size size = layout->getContentSize();
        layout->setAnchorPoint({0, 0});
        layout->setPosition(-size.width / 2, -size.height / 2);
        _layout = layout.get();
        addChild(layout);
    }
    _text = Utility::forShort(amount);
    const int length = static_cast<int>(_text.size());
    const float x0 = firstSlotX(length);
    for (int j = 0; j < length; ++j) {
        const char c = _text[static_cast<std::size_t>(j)];
        const engine::Rect glyph = glyphRect(c);
        if (glyph.size.width == 0) {
            // The empty slot keeps _slots in step with _text, since startCount uses one index for
            // both.
            _slots.push_back(nullptr);
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        // Digits start as 0 and are rolled up by startCount; letters and the point show their
        // final glyph at once.
        auto sprite = engine::Sprite::create(kGlyphs, digit ? glyphRect('0') : glyph);
        sprite->setPosition(x0 + kSlotWidth * static_cast<float>(j), 0);
        _slots.push_back(sprite.get());
        addChild(sprite);
    }
    // Must follow the last addChild, or a later child would be visible before showCounter.
    forEachDescendant(this, [](engine::Node* node) { node->setOpacity(0); });
    return true;
}

// Fades in for 0.5 s, holds for 1 s and fades out for 0.5 s. The count starts when the fade in
// ends.
void RouletteComponent::Counter::showCounter() {
    if (_layout)
        _layout->playLayoutAnimation("Animation0", false);
    forEachDescendant(this, [](engine::Node* node) { node->runAction(fadeInHoldOut(1)); });
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { startCount(); })}));
    // Comes as the fade out ends, 0.5 + 1 + 0.5 = 2 s after the start.
    runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::CallFunc::create([this] {
                                            if (_callback)
                                                _callback(this);
                                        })}));
}

// The digits on the left roll longer: each steps through 0..d, slower the further left it is.
void RouletteComponent::Counter::startCount() {
    for (std::size_t j = 0; j < _slots.size(); ++j) {
        const char c = _text[j];
        if (!_slots[j] || c < '0' || c > '9')
            continue;
        std::vector<RefPtr<engine::SpriteFrame>> frames;
        for (char glyph = '0'; glyph <= c; ++glyph)
            frames.push_back(engine::SpriteFrame::create(kGlyphs, glyphRect(glyph)));
        // A 7 in the first slot takes 8 frames of 10/300 s, about 0.27 s; in the fourth slot a
        // frame lasts 7/300 s. The time stays positive only for the first ten characters.
        const float perFrame = static_cast<float>(10 - static_cast<int>(j)) / 300;
        _slots[j]->runAction(engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, perFrame)));
    }
}

// Ends the animation that showCounter started, in case the counter leaves the scene while it still
// plays.
void RouletteComponent::Counter::onExit() {
    if (_layout) {
        if (auto* animation = _layout->getLayoutAnimation("Animation0"))
            animation->stop();
    }
    engine::Node::onExit();
}

// ---- the waiting overlay ----

RefPtr<RouletteComponent::WaitingImage>
RouletteComponent::WaitingImage::createWithVisibleSize(const engine::Size& size) {
    RefPtr<WaitingImage> image(new WaitingImage());
    if (!image->init(size))
        return nullptr;
    return image;
}

bool RouletteComponent::WaitingImage::init(const engine::Size& size) {
    auto dim = engine::LayerColor::create({0, 0, 0, kDim}, size.width, size.height);
    // The layer is placed by its lower left corner, so half its size back centres it on this node,
    // like the picture.
    dim->setPosition(-size.width / 2, -size.height / 2);
    addChild(dim);
    addChild(engine::Sprite::create(kPicture));
    return true;
}

// ---- the winning-chips effect ----

void RouletteComponent::ChipsEffect::showChipsEffect(engine::Sprite* chip, signed char multiplier, const Vec2& target,
                                                     std::function<void()> done) {
    // Without a chip on the table the effect is skipped and done does not run.
    engine::Node* parent = chip ? chip->getParent() : nullptr;
    if (!parent)
        return;
    chip->setVisible(false);
    // At least two copies and at most 36, whatever the multiplier.
    const int count = std::clamp<int>(multiplier, 2, 36);
    const Vec2 place = chip->getPosition();
    // The time one copy takes to drop. Up to nine copies it is 1/8 s; above that it shrinks so
    // that the last one still lands after 1 s, as with 36 copies at 1/35 s each.
    const float step = 1.0f / static_cast<float>(std::max(count, 9) - 1);
    const float leaveGap = 1.0f / 72;
    auto flyAway = [&] { return engine::EaseIn::create(engine::MoveTo::create(0.5f, target), 2); };
    for (int i = 0; i < count; ++i) {
        auto copy = engine::Sprite::createWithSpriteFrame(chip->getSpriteFrame().get());
        copy->setScaleX(chip->getScaleX());
        copy->setScaleY(chip->getScaleY());
        const Vec2 stacked = place + Vec2(0, 4.0f * static_cast<float>(i));
        const float fi = static_cast<float>(i);
        // The bottom copy stands where the chip was from the start and leaves last.
        if (i == 0) {
            copy->setPosition(place);
            copy->runAction(engine::Sequence::create({
                engine::DelayTime::create(1 + static_cast<float>(count - 1) * leaveGap),
                flyAway(),
                engine::RemoveSelf::create(),
            }));
        } else {
            copy->setPosition(stacked + Vec2(0, 150));
            copy->setOpacity(0);
            // Copy i lands at step * i and leaves at 1 + (count - i - 1) / 72 s, so the stack goes
            // from the top down. With three copies, copy 2 lands at 0.25 s, waits 0.75 s and
            // leaves at 1 s, copy 1 leaves 1/72 s later.
            copy->runAction(engine::Sequence::create({
                engine::DelayTime::create(step * (fi - 1)),
                engine::Spawn::create({engine::MoveTo::create(step, stacked), engine::FadeIn::create(step)}),
                engine::DelayTime::create(1 - step * fi + static_cast<float>(count - i - 1) * leaveGap),
                flyAway(),
                engine::RemoveSelf::create(),
            }));
        }
        // The copies share the chip's parent, so target has to be given in that parent's space.
        parent->addChild(copy);
    }
    audio().playEffect(count < 19 ? kSmallWinSound : kLargeWinSound);
    // The hidden chip serves as the clock for done, so it must stay in the scene until then. It is
    // neither shown again nor removed here.
    chip->runAction(
        engine::Sequence::create({engine::DelayTime::create(kDoneSeconds), engine::CallFunc::create(std::move(done))}));
}
