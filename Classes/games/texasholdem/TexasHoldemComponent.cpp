// Sections: cards · the card factory · operation buttons · the raise slider · pots.

#include "games/texasholdem/TexasHoldemComponent.h"

#include "core/Poker.h"
#include "core/Strings.h"
#include "core/Utility.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/base/Touch.h"

#include <algorithm>
#include <cmath>
#include <map>

using PokerCard = TexasHoldemComponent::PokerCard;
using PokerCardsFactory = TexasHoldemComponent::PokerCardsFactory;
using OperationButton = TexasHoldemComponent::OperationButton;
using RaiseSlider = TexasHoldemComponent::RaiseSlider;
using Pots = TexasHoldemComponent::Pots;

namespace {

engine::RefPtr<engine::Label> label(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, TexasHoldemComponent::kFont, size);
}

std::string chips(std::int64_t amount) { return Utility::forShort(amount); }

// A quarter turn about the vertical axis from `from` degrees.
engine::RefPtr<engine::OrbitCamera> quarterTurn(float seconds, float from) {
    // The sweep ends at `from` + 90, so 0 turns a sprite from flat to edge-on and -90 turns it
    // from edge-on to flat.
    return engine::OrbitCamera::create(seconds, 1, 0, from, 90, 0, 0);
}

} // namespace

// ---- cards ----

engine::RefPtr<PokerCard> PokerCard::createWithSpriteFrame(const std::string& face, const std::string& back,
                                                           const std::string& point, const std::string& suit) {
    engine::RefPtr<PokerCard> card(new PokerCard());
    if (!card->initWithSpriteFrame(face, back, point, suit))
        return nullptr;
    return card;
}

bool PokerCard::initWithSpriteFrame(const std::string& face, const std::string& back, const std::string& point,
                                    const std::string& suit) {
    auto faceSprite = engine::Sprite::createWithSpriteFrameName(face);
    auto backSprite = engine::Sprite::createWithSpriteFrameName(back);
    auto pointSprite = engine::Sprite::createWithSpriteFrameName(point);
    auto suitSprite = engine::Sprite::createWithSpriteFrameName(suit);
    // One missing frame fails the whole card, before anything has been attached to it.
    if (!faceSprite || !backSprite || !pointSprite || !suitSprite)
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The point and suit are children of the face, not of the card, so the face has to pass tint
    // and opacity on to them itself.
    faceSprite->setCascadeColorEnabled(true);
    faceSprite->setCascadeOpacityEnabled(true);
    // The face sets the card's size, and the back is centred on the same spot, so both sides turn
    // about one axis.
    const engine::Size size = faceSprite->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    for (engine::Sprite* side : {faceSprite.get(), backSprite.get()})
        side->setPosition(size.width / 2, size.height / 2);
    pointSprite->setPosition(kPointX, kPointY);
    suitSprite->setPosition(size.width / 2, size.height / 2);
    // A new card lies back up, matching _faceUp = false. The point and suit stay hidden until the
    // factory's setCard gives them real frames.
    faceSprite->setVisible(false);
    pointSprite->setVisible(false);
    suitSprite->setVisible(false);
    faceSprite->addChild(pointSprite);
    faceSprite->addChild(suitSprite);
    addChild(faceSprite);
    addChild(backSprite);
    // These are plain pointers; the sprites live as long as they remain children in the node tree.
    _faceSprite = faceSprite.get();
    _backSprite = backSprite.get();
    _pointSprite = pointSprite.get();
    _suitSprite = suitSprite.get();
    return true;
}

void PokerCard::setFaceUp(bool up) {
    for (engine::Sprite* side : {_faceSprite, _backSprite}) {
        // A flip runs as an action on the side that was showing, while _faceUp already names the
        // other one. Stopping both sides ends it whichever way it was going.
        side->stopAllActions();
        // The flip's tilt is dropped, but the turn in the card's own plane is kept.
        side->setRotation3D({0, 0, side->getRotation()});
    }
    _faceSprite->setVisible(up);
    _backSprite->setVisible(!up);
    _faceUp = up;
}

void PokerCard::turnOverWithDuration(float seconds) {
    // Settles a flip still in progress. Its flag already names the side it was heading for, so the
    // new flip starts from that finished state and goes back.
    setFaceUp(_faceUp);
    engine::Sprite* shown = _faceUp ? _faceSprite : _backSprite;
    engine::Sprite* hidden = _faceUp ? _backSprite : _faceSprite;
    // The hidden side waits edge-on at -90, so that when it appears its turn to 0 carries on the
    // motion of the first half.
    hidden->setRotation3D({0, -90, hidden->getRotation()});
    const float firstHalf = seconds / 2;
    // The showing side turns from 0 to 90 and hides at the moment it is edge-on; then the other
    // side appears and turns from -90 to 0. The whole chain runs on the showing side, with
    // TargetedAction steering the second half. The second half lasts seconds - firstHalf, so the
    // two add up to the full time.
    shown->runAction(engine::Sequence::create({
        quarterTurn(firstHalf, 0),
        engine::Hide::create(),
        engine::TargetedAction::create(hidden, engine::Sequence::create({
                                                   engine::Show::create(),
                                                   quarterTurn(seconds - firstHalf, -90),
                                               })),
    }));
    _faceUp = !_faceUp;
}

void PokerCard::setGray(bool gray) {
    if (gray == _gray)
        return;
    _gray = gray;
    // White leaves the sprites' own colours unchanged, so it serves as "no tint".
    setColor(gray ? kGrayTint : engine::Color3B::white());
}

// ---- the card factory ----

PokerCardsFactory::PokerCardsFactory() { engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas); }

// Points without an entry, such as 1, fall back to the pair for 0. The returned reference points
// into a static map or its pair and so stays valid.
const std::pair<const char*, const char*>& PokerCardsFactory::pointFrames(int point) {
    static const std::map<int, std::pair<const char*, const char*>> frames = {
        {0, {"poker_redA.png", "poker_redA.png"}},    {2, {"poker_red2.png", "poker_black2.png"}},
        {3, {"poker_red3.png", "poker_black3.png"}},  {4, {"poker_red4.png", "poker_black4.png"}},
        {5, {"poker_red5.png", "poker_black5.png"}},  {6, {"poker_red6.png", "poker_black6.png"}},
        {7, {"poker_red7.png", "poker_black7.png"}},  {8, {"poker_red8.png", "poker_black8.png"}},
        {9, {"poker_red9.png", "poker_black9.png"}},  {10, {"poker_red10.png", "poker_black10.png"}},
        {11, {"poker_redJ.png", "poker_blackJ.png"}}, {12, {"poker_redQ.png", "poker_blackQ.png"}},
        {13, {"poker_redK.png", "poker_blackK.png"}}, {14, {"poker_redA.png", "poker_blackA.png"}},
        {15, {"poker_joker.png", "poker_joker.png"}},
    };
    const auto found = frames.find(point);
    return found == frames.end() ? frames.at(0) : found->second;
}

// The suit number is the index, so the order of the table matters. Anything outside 0..6 gets the
// frame of suit 0.
const char* PokerCardsFactory::suitFrame(int suit) {
    static const char* const frames[] = {
        "poker_suitHeart.png", "poker_suitDiamond.png", "poker_suitClub.png", "poker_suitHeart.png",
        "poker_suitSpade.png", "poker_joker.png",       "poker_joker.png",
    };
    return suit >= 0 && suit < static_cast<int>(std::size(frames)) ? frames[suit] : frames[0];
}

engine::RefPtr<PokerCard> PokerCardsFactory::getUnKnownCard() const {
    // The point and suit frames here are placeholders that give the sprites something to be built
    // from; the card keeps both hidden.
    return PokerCard::createWithSpriteFrame(kFaceFrame, kBackFrame, pointFrames(0).first, suitFrame(0));
}

engine::RefPtr<PokerCard> PokerCardsFactory::getCard(unsigned char card) const {
    // An invalid byte leaves the card unknown, since setCard then returns without touching it.
    // Either way the card comes back lying back up.
    auto made = getUnKnownCard();
    setCard(made.get(), card);
    return made;
}

void PokerCardsFactory::setCard(PokerCard* card, unsigned char byte) const {
    if (!card || !Poker::valid(byte))
        return;
    const int suit = Poker::getSuit(byte);
    const int point = Poker::getPoint(byte);
    // The comparison is with what the card remembers, so every change of dress has to go through
    // rememberCard to keep this shortcut right.
    if (suit == card->getCardSuit() && point == card->getCardPoint())
        return;
    card->rememberCard(suit, point);
    card->getSuitSprite()->setSpriteFrame(suitFrame(suit));
    card->getSuitSprite()->setVisible(true);
    engine::Sprite* pointSprite = card->getPointSprite();
    if (point == Poker::JokerPoint) {
        // A reused card may still show the point of its previous dress, so it is hidden here
        // explicitly.
        pointSprite->setVisible(false);
        return;
    }
    const bool red = suit == Poker::Diamond || suit == Poker::Heart;
    pointSprite->setSpriteFrame(red ? pointFrames(point).first : pointFrames(point).second);
    pointSprite->setVisible(true);
}

void PokerCardsFactory::setCardUnKnown(PokerCard* card) const {
    if (!card)
        return;
    // Forgetting the old values matters: if they stayed, a later setCard with the same byte would
    // return early and leave the point and suit hidden.
    card->rememberCard(0, 0);
    card->getPointSprite()->setVisible(false);
    card->getSuitSprite()->setVisible(false);
}

// ---- operation buttons ----

engine::RefPtr<OperationButton> OperationButton::create(const std::string& picture, const std::string& text,
                                                        Callback callback, Type type) {
    engine::RefPtr<OperationButton> button(new OperationButton());
    if (!button->init(picture, text, std::move(callback), type))
        return nullptr;
    return button;
}

bool OperationButton::init(const std::string& picture, const std::string& text, Callback callback, Type type) {
    _type = type;
    _callback = std::move(callback);
    // Both states of the item use the same picture. The handler goes through press(), so a touch
    // and a direct call meet the same checks.
    auto item = engine::MenuItemImage::create(picture, picture, [this](engine::Ref*) { press(); });
    auto menu = engine::Menu::create({item});
    auto caption = label(text, kFontSize);
    if (!item || !menu || !caption)
        return false;
    item->setCascadeOpacityEnabled(true);
    menu->setCascadeOpacityEnabled(true);
    menu->setPosition(0, 0);
    item->setPosition(0, 0);
    caption->setPosition(type == PreSelect ? kPreSelectTextX : 0, 0);
    setCascadeOpacityEnabled(true);
    addChild(menu);
    addChild(caption);
    _menu = menu.get();
    _item = item.get();
    _label = caption.get();
    // An action button is complete here and its _tick stays null.
    if (type != PreSelect)
        return true;
    auto box = engine::Sprite::create(kBoxPicture);
    auto tick = engine::Sprite::create(kTickPicture);
    box->setPosition(kBoxX, 0);
    tick->setPosition(kBoxX, 0);
    tick->setVisible(false);
    addChild(box);
    addChild(tick);
    _tick = tick.get();
    return true;
}

void OperationButton::setOpString(const std::string& text) { _label->setString(text); }

void OperationButton::setChecked(bool checked) {
    // This check also protects _tick, which is null on an action button.
    if (_type != PreSelect)
        return;
    _checked = checked;
    _tick->setVisible(checked);
}

void OperationButton::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    _menu->setEnabled(enabled);
    // Only the picture fades. The caption, box and tick are children of the button rather than of
    // the menu, so they keep full opacity.
    _menu->setOpacity(enabled ? 255 : kDisabledOpacity);
}

void OperationButton::press() {
    // A press does not change the tick; a check box that should toggle needs its callback to call
    // setChecked. An empty callback is skipped because calling one would throw.
    if (_enabled && _callback)
        _callback(this);
}

// ---- the raise slider ----

engine::RefPtr<RaiseSlider> RaiseSlider::create() { return create(0, 100, 1); }

engine::RefPtr<RaiseSlider> RaiseSlider::create(std::int64_t min, std::int64_t max, std::int64_t stride) {
    engine::RefPtr<RaiseSlider> slider(new RaiseSlider());
    if (!slider->init(min, max, stride))
        return nullptr;
    return slider;
}

bool RaiseSlider::init(std::int64_t min, std::int64_t max, std::int64_t stride) {
    if (max < min)
        return false;
    _min = min;
    _max = max;
    _stride = stride;
    // Set before build(), which writes this amount on the arrow.
    _current = min;
    build();
    showCurrent();
    // build() puts the handle at the bottom, while a single possible amount belongs at the top.
    // reset() makes that change and needs the nodes build() created.
    if (min == max)
        reset();
    return true;
}

void RaiseSlider::build() {
    auto track = engine::Sprite::create(kTrackPicture);
    auto minLabel = label(chips(_min), 20);
    auto maxLabel = label(chips(_max), 20);
    auto allIn = label(Strings::instance().val("th_all_in"), 35);
    auto ball = engine::Sprite::create(kBallPicture);
    auto arrow = engine::Sprite::create(kArrowPicture);
    auto value = label(chips(_current), 18);
    minLabel->setPosition(kArrowX, kBottom);
    maxLabel->setPosition(kArrowX, kTop);
    allIn->setPosition(0, kAllInY);
    ball->setPosition(kBallX, kBottom);
    arrow->setPosition(kArrowX, kBottom);
    const engine::Size arrowSize = arrow->getContentSize();
    value->setPosition(arrowSize.width / 2, arrowSize.height / 2);
    // As a child of the arrow, the amount travels with it and needs no placing of its own.
    arrow->addChild(value);
    // The arrow comes last so that it is drawn over the minimum and maximum labels, which share
    // its x and meet it at the ends of the track.
    for (engine::Node* child : {static_cast<engine::Node*>(track.get()), static_cast<engine::Node*>(minLabel.get()),
                                static_cast<engine::Node*>(maxLabel.get()), static_cast<engine::Node*>(allIn.get()),
                                static_cast<engine::Node*>(ball.get()), static_cast<engine::Node*>(arrow.get())})
        addChild(child);
    _track = track.get();
    _minLabel = minLabel.get();
    _maxLabel = maxLabel.get();
    _allInLabel = allIn.get();
    _ball = ball.get();
    _arrow = arrow.get();
    _valueLabel = value.get();
}

void RaiseSlider::setMinValueAndMaxValue(std::int64_t min, std::int64_t max) {
    if (max < min)
        return;
    // _current is not adjusted, so it may lie outside the new range until reset() or the next
    // drag.
    _min = min;
    _max = max;
}

void RaiseSlider::placeHandle(float y) {
    _ball->setPositionY(y);
    _arrow->setPositionY(y);
}

void RaiseSlider::showCurrent() {
    _valueLabel->setString(chips(_current));
    _allInLabel->setVisible(_current == _max);
}

void RaiseSlider::reset() {
    // Ends a drag in progress: later moves of the same touch are ignored and cannot pull the
    // handle away from the minimum.
    _dragging = false;
    _minLabel->setString(chips(_min));
    _maxLabel->setString(chips(_max));
    _current = _min;
    placeHandle(kBottom);
    showCurrent();
    if (_min != _max)
        return;
    // With one amount the maximum label already shows it, so the minimum label is blanked.
    _minLabel->setString("");
    placeHandle(kTop);
}

std::int64_t RaiseSlider::syncCurrentValue(std::int64_t min, std::int64_t max, std::int64_t stride, float percent) {
    if (min > max || percent < 0 || percent > 100)
        return -1;
    // A stride below one would divide by zero; every amount is a step then.
    const std::int64_t step = std::max<std::int64_t>(stride, 1);
    // With 200..1050, stride 100 and 40 percent, the target is 200 + 850 * 0.4 = 540. That lies
    // between 500 and 600, and being 40 above 500 it gives 500.
    const float target = static_cast<float>(static_cast<double>(min) + static_cast<double>(max - min) * percent / 100);
    std::int64_t low = static_cast<std::int64_t>(target / static_cast<float>(step)) * step;
    low = std::max(low, min);
    // The cap makes the maximum reachable when it is no multiple of the stride. With 200..1050,
    // stride 100 and 98 percent, the target is 1033, low is 1000 and high is 1050; 33 is more than
    // half of 50, so the result is 1050.
    const std::int64_t high = std::min(low + step, max);
    // Float rounding can leave the target slightly under low, which then counts as no distance.
    const float above = std::max(target - static_cast<float>(low), 0.0f);
    return above <= static_cast<float>(high - low) / 2 ? low : high;
}

void RaiseSlider::onEnter() {
    engine::Node::onEnter();
    // The handlers capture this slider, so the listener runs only between onEnter and the stop in
    // onExit.
    _listener.build(
        true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchMoved(touch); }, [this](engine::Touch* touch) { onTouchEnded(touch); });
    _listener.start(kTouchPriority);
}

void RaiseSlider::onExit() {
    _listener.stop();
    // The end of the touch may not arrive once the listener has stopped, so the drag is closed
    // here.
    _dragging = false;
    engine::Node::onExit();
}

bool RaiseSlider::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree())
        return false;
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    // Bounding boxes are in the parent's space, which for the track and ball is this slider's;
    // hence the conversion of the touch point first.
    if (!_track->getBoundingBox().containsPoint(local))
        return false;
    // A touch elsewhere on the track is still claimed but moves nothing. With a single possible
    // amount the ball cannot be picked up.
    if (_min != _max && _ball->getBoundingBox().containsPoint(local)) {
        _dragging = true;
        // Keeps the ball from jumping to the finger. Grabbed 5 above its centre at -100, it stands
        // at -50 when the finger reaches -45.
        _grabOffset = local.y - _ball->getPositionY();
    }
    return true;
}

void RaiseSlider::onTouchMoved(engine::Touch* touch) {
    if (_dragging)
        dragTo(touch->getLocation());
}

void RaiseSlider::onTouchEnded(engine::Touch* touch) {
    if (!_dragging)
        return;
    dragTo(touch->getLocation());
    _dragging = false;
    // While dragged, the handle follows the finger; on release it snaps to the chosen amount. With
    // 0..1000 and stride 100, letting go at y = -20 picks 500, and the handle settles at 0.5 * 288
    // - 166 = -22.
    const float share = static_cast<float>(_current - _min) / static_cast<float>(_max - _min);
    placeHandle(share * kTrack + kBottom);
}

void RaiseSlider::dragTo(const engine::Vec2& worldPoint) {
    // The clamp keeps the percentage within 0..100, outside which syncCurrentValue answers -1.
    const float y = std::clamp(convertToNodeSpace(worldPoint).y - _grabOffset, kBottom, kTop);
    placeHandle(y);
    _current = syncCurrentValue(_min, _max, _stride, (y - kBottom) / kTrack * 100);
    showCurrent();
}

// ---- pots ----

const std::array<engine::Vec2, Pots::kMaxPots> Pots::_bornPos = {
    engine::Vec2(0, 35), engine::Vec2(0, 0),   engine::Vec2(45, 0),
    engine::Vec2(90, 0), engine::Vec2(135, 0), engine::Vec2(180, 0),
};

engine::RefPtr<Pots> Pots::create() {
    engine::RefPtr<Pots> pots(new Pots());
    if (!pots->init())
        return nullptr;
    return pots;
}

bool Pots::init() {
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(kPicture);
    for (int i = 0; i < kMaxPots; ++i) {
        // Without the picture an empty sprite stands in, so the amounts can still be shown and
        // moved.
        auto display = texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
        auto amount = label("pot", kFontSize);
        const engine::Size size = display->getContentSize();
        amount->setPosition(size.width / 2, size.height / 2);
        // The amount is a child of the picture and has to fade in and out with it.
        display->setCascadeOpacityEnabled(true);
        display->setOpacity(0);
        display->setName("Pot" + std::to_string(i));
        display->addChild(amount);
        addChild(display);
        _displays[i] = display.get();
        _labels[i] = amount.get();
    }
    resetPotsPos();
    _pots.clear();
    return true;
}

void Pots::resetPotsPos() {
    for (int i = 0; i < kMaxPots; ++i)
        _displays[i]->setPosition(_bornPos[i]);
}

void Pots::clearAll() {
    _pots.clear();
    for (int i = 0; i < kMaxPots; ++i) {
        // Actions stop first; a running slide or fade would otherwise overwrite the position and
        // opacity set here.
        _displays[i]->stopAllActions();
        _displays[i]->setOpacity(0);
        _labels[i]->setString("");
    }
    resetPotsPos();
}

engine::Vec2 Pots::rowPosition(int i, int n) {
    if (i == 0)
        return _bornPos[0];
    // Centres the n - 1 side pots around x = 0. For n = 3 they stand at 90 - 135 = -45 and 180 -
    // 135 = 45; for n = 2 the single one stands at 0.
    return {kSpacing * i - kSpacing / 2 * n, 0};
}

// Puts the displays straight into the state of _pots, without animation. Those beyond the last pot
// become transparent and return to their starting places, ready to fade in later.
void Pots::setPots() {
    const int n = static_cast<int>(_pots.size());
    if (n > kMaxPots)
        return;
    if (n == 0) {
        clearAll();
        return;
    }
    for (int i = 0; i < kMaxPots; ++i) {
        engine::Sprite* display = _displays[i];
        display->stopAllActions();
        const bool shown = i < n;
        display->setOpacity(shown ? 255 : 0);
        display->setPosition(shown ? rowPosition(i, n) : _bornPos[i]);
        _labels[i]->setString(shown ? chips(_pots[i]) : "");
    }
}

engine::Vec2 Pots::getPositionOfPot(int index) const {
    if (index < 0 || index >= static_cast<int>(_pots.size()) || index >= kMaxPots)
        return {0, 0};
    // During a slide this is the place reached so far, not the goal.
    return _displays[index]->getPosition();
}

void Pots::cleanUpEmptyPotsInfo(std::vector<std::int64_t>& pots) {
    // The order is kept but later pots move up: {300, 0, 50} becomes {300, 50}, and 50 is shown by
    // display 1.
    std::erase_if(pots, [](std::int64_t amount) { return amount <= 0; });
}

void Pots::updateWithChips(const std::vector<std::int64_t>& pots) {
    std::vector<std::int64_t> shown = pots;
    cleanUpEmptyPotsInfo(shown);
    // Compared after the cleaning, so {300} and {300, 0} count as the same.
    if (shown == _pots || shown.size() > kMaxPots)
        return;
    // With the same number of pots or fewer, the new state is shown at once; only a growing row is
    // animated.
    if (shown.size() <= _pots.size()) {
        _pots = std::move(shown);
        setPots();
        return;
    }
    // Finishes any earlier animation and puts the old row in place, so the slides start from
    // there. It reads the old _pots, which is why the new amounts are stored last.
    setPots();
    const int old = static_cast<int>(_pots.size());
    const int m = static_cast<int>(shown.size());
    for (int i = 0; i < m; ++i) {
        _labels[i]->setString(chips(shown[i]));
        std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
        // The main pot never moves. Going from two pots to three, display 1 slides from 0 to -45,
        // while display 2 fades in at 45, where it already waits.
        if (i >= 1)
            steps.push_back(engine::MoveTo::create(kMoveSeconds, rowPosition(i, m)));
        if (i >= old)
            steps.push_back(engine::FadeIn::create(kMoveSeconds));
        // The slide and the fade of one display run together. An old main pot has no steps and
        // just gets its new text.
        if (!steps.empty())
            _displays[i]->runAction(engine::Spawn::create(std::move(steps)));
    }
    _pots = std::move(shown);
}
