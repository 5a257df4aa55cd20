// Sections: creation · display states · share modes and the seat timer · chips, experience,
// chip colour · gifts · markers.

#include "room/PlayerView.h"

#include "core/Config.h"
#include "core/Items.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "room/InviteWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// The smallest timer length the bar divides by.
constexpr float kMinTimerTotal = 1.1920929e-7f;
// Tags an action, while kLevelUpTag tags a child node: both are 100 without clashing, because
// stopActionByTag and getChildByTag search different sets.
constexpr int kLevelUpActionTag = 100;

// A null node counts as hidden, so the state queries answer false until init has found the panels.
bool shown(const engine::Node* node) { return node && node->isVisible(); }

} // namespace

// ---- creation ----

PlayerView::PlayerView() = default;

// Building takes two steps because init is virtual and can fail. On failure the half-built view is
// released and the caller gets null, which Room::createSeatViews checks for.
engine::RefPtr<PlayerView> PlayerView::create() {
    engine::RefPtr<PlayerView> view(new PlayerView());
    if (!view->init())
        return nullptr;
    return view;
}

// Fails only when the layout or one of the four panels is missing. The other widgets are looked up
// without a check here.
bool PlayerView::init() {
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (!layout)
        return false;
    _root = layout.get();
    addChild(layout);
    // The seat takes the layout's size so that the anchor point set by Room::createSeatViews has
    // an area to refer to.
    setContentSize(_root->getContentSize());

    _empty = Helper::seekWidgetByName(_root, "Empty");
    _self = Helper::seekWidgetByName(_root, "Self");
    _others = Helper::seekWidgetByName(_root, "Others");
    _share = Helper::seekWidgetByName(_root, "Share");
    if (!_empty || !_self || !_others || !_share)
        return false;
    // Names such as Face and ExpBar occur in both seated panels, so each search starts from its
    // own panel and not from the root.
    _selfFace = Helper::seekWidgetByName<engine::ui::ImageView>(_self, "Face");
    _selfExpBar = Helper::seekWidgetByName<engine::ui::LoadingBar>(_self, "ExpBar");
    _chipBack = Helper::seekWidgetByName(_self, "chip_back");
    _chipValue = Helper::seekWidgetByName<engine::ui::Text>(_self, "chip_value");
    _othersFace = Helper::seekWidgetByName<engine::ui::ImageView>(_others, "Face");
    _gift = Helper::seekWidgetByName(_others, "Gift");
    _labelChips = Helper::seekWidgetByName<engine::ui::Text>(_others, "LabelChips");
    _iconChip = Helper::seekWidgetByName<engine::ui::ImageView>(_others, "IconChip");
    _othersExpBar = Helper::seekWidgetByName<engine::ui::LoadingBar>(_others, "ExpBar");
    _name = Helper::seekWidgetByName(_share, "Name");
    _nameLabel = Helper::seekWidgetByName<engine::ui::Text>(_name, "Label");
    _reward = Helper::seekWidgetByName(_share, "Reward");
    _timer = Helper::seekWidgetByName(_share, "Timer");
    _timerBar = Helper::seekWidgetByName<engine::ui::LoadingBar>(_timer, "Timer_ProgressBar");
    _posSelfFace = Helper::seekWidgetByName(_root, "pos_selfface");
    _posOtherGift = Helper::seekWidgetByName(_root, "pos_othergift");
    _posOtherChip = Helper::seekWidgetByName(_root, "pos_otherchip");

    // Stays hidden until setChipColor has loaded a picture for it.
    Helper::setVisible(_iconChip, false);
    _empty->setTouchEnabled(true);
    _empty->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnInvite(sender, type); });
    // Both seated panels share one handler, which goes by ownerUid and not by the panel touched.
    for (Widget* seated : {_self, _others}) {
        seated->setTouchEnabled(true);
        seated->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onTouchFace(sender, type); });
    }
    return true;
}

void PlayerView::onBtnInvite(Widget* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED)
        return;
    InviteWindow::show();
}

void PlayerView::onTouchFace(Widget*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED)
        return;
    if (ownerUid == me->uid)
        UserInfoWindow::show(me);
    else
        UserInfoWindow::show(ownerUid);
}

void PlayerView::onExit() {
    // The effect exists only after the first level-up; before that the lookup gives null, the cast
    // keeps it null and nothing is released.
    if (auto* effect = dynamic_cast<Widget*>(getChildByTag(kLevelUpTag)))
        effect->releaseLayoutAnimations();
    engine::ui::Layout::onExit();
}

// ---- display states ----

bool PlayerView::isEmptyShown() const { return shown(_empty); }
bool PlayerView::isSelfShown() const { return shown(_self); }
bool PlayerView::isOthersShown() const { return shown(_others); }

// Panel visibility is the seat's state; no other field records it. Setting all four together keeps
// at most one of empty, self and others shown, which the isXxxShown queries rely on.
void PlayerView::showPanels(bool empty, bool self, bool others, bool share) {
    Helper::setVisible(_empty, empty);
    Helper::setVisible(_self, self);
    Helper::setVisible(_others, others);
    Helper::setVisible(_share, share);
}

// The panels change first because callbackGiftEnd asks isOthersShown whether the gift spot may
// show. A running countdown is dropped without its callback.
void PlayerView::showEmpty() {
    showPanels(true, false, false, false);
    stopTimer();
    callbackGiftEnd();
}

// The panels must change first: showShareName returns early unless a seated panel is shown, and
// updateGift does nothing on an empty seat.
void PlayerView::showSelf(bool showChips) {
    showPanels(false, true, false, true);
    Utility::loadFace(me->sex, me->face, _selfFace);
    Helper::setText(_nameLabel, me->nickname);
    setExpBar(_selfExpBar, me->level, me->exp);
    showShareName();
    ownerUid = me->uid;
    Helper::setVisible(_chipBack, showChips);
    Helper::setVisible(_chipValue, showChips);
    // Shown chips are never the layout's sample text.
    if (showChips)
        Helper::setText(_chipValue, Utility::forShort(me->chips));
    std::int32_t giftId = 0;
    std::int32_t secondsLeft = 0;
    // A gift received earlier is shown for the seconds handed back with it, not for the
    // catalogue's full time.
    if (me->getLastGift(giftId, secondsLeft))
        updateGift(static_cast<unsigned>(giftId), static_cast<unsigned>(secondsLeft));
}

void PlayerView::showOthers() { showPanels(false, false, true, true); }

// Fills whichever seated panel is visible, so the caller chooses the state first, as
// Room::onMsgPlayerJoin does with showOthers. While neither is shown, the message changes nothing.
void PlayerView::setData(const msg_g2c_room_player_join& join) {
    if (isOthersShown()) {
        ownerUid = join.uid();
        Utility::loadFace(join.sex(), join.face(), _othersFace);
        Helper::setText(_labelChips, Utility::forShort(join.chips()));
        Helper::setText(_nameLabel, join.nickname());
        setExpBar(_othersExpBar, join.lv(), join.exp());
        // The gift needs both its item and its remaining time; with either one absent the seat is
        // treated as having no gift.
        if (join.has_giftinfo() && join.has_giftlefttime()) {
            updateGift(join.giftinfo().itemid(), join.giftlefttime());
        } else {
            Helper::setVisible(_gift, true);
            // Also removes an effect still on the seat from before this message.
            callbackGiftEnd();
        }
        showShareName();
    } else if (isSelfShown()) {
        // Gift fields are not read for the own seat; showSelf starts that gift from the local
        // record.
        ownerUid = join.uid();
        Utility::loadFace(join.sex(), join.face(), _selfFace);
        Helper::setText(_nameLabel, join.nickname());
        setExpBar(_selfExpBar, join.lv(), join.exp());
        // The text is kept current even while showSelf(false) has the chip widgets hidden.
        Helper::setText(_chipValue, Utility::forShort(join.chips()));
        showShareName();
    }
}

// ---- share modes and the seat timer ----

void PlayerView::showShare() {
    // Chooses no share mode. On an empty seat it leaves none of the three states shown, so
    // showShareTimer then works there while showShareName still returns early.
    Helper::setVisible(_share, true);
    Helper::setVisible(_empty, false);
}

// Name, reward and timer take the same place, and each caller passes exactly one true.
void PlayerView::showShareMode(bool name, bool reward, bool timer) {
    Helper::setVisible(_share, true);
    Helper::setVisible(_name, name);
    Helper::setVisible(_reward, reward);
    Helper::setVisible(_timer, timer);
}

// With both values at 0 getTimer reports 0. The stored callback stays but is not called, since
// update no longer runs.
void PlayerView::stopTimer() {
    unscheduleUpdate();
    timerElapsed = 0;
    timerTotal = 0;
}

void PlayerView::showShareName() {
    if (!isOthersShown() && !isSelfShown())
        return;
    showShareMode(true, false, false);
    stopTimer();
}

// Only the timer bar is hidden: a countdown already running goes on, and its callback still comes.
void PlayerView::showShareReward() { showShareMode(false, true, false); }

// Starting over a running countdown replaces its length and callback; the earlier callback is not
// called.
void PlayerView::showShareTimer(float seconds, TimerCallback callback) {
    if (isEmptyShown())
        return;
    showShareMode(false, false, true);
    timerRestart = true;
    timerElapsed = 0;
    timerTotal = seconds;
    timerCallback = std::move(callback);
    if (_timerBar) {
        _timerBar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        _timerBar->setPercent(100);
    }
    scheduleUpdate();
}

// The end is tested before time is added, so the callback comes one frame after the bar reaches 0.
// With a total of 1 and frames of 0.5, the bar shows 100, 50 and 0, and the fourth frame runs the
// callback. A total of 0 or less runs it on the first frame.
void PlayerView::update(float dt) {
    if (timerElapsed >= timerTotal) {
        // Stopped before the callback runs, so that a callback starting the next timer keeps it.
        unscheduleUpdate();
        timerElapsed = timerTotal;
        if (_timerBar)
            _timerBar->setPercent(0);
        // Works on a copy because the callback may call showShareTimer, which assigns
        // timerCallback; without the copy the running function would be replaced under itself.
        if (TimerCallback callback = timerCallback)
            callback();
        // The callback may have started a new countdown, so the timer fields must not be touched
        // after it.
        return;
    }
    // The first frame's dt may cover time from before the start, so it is not counted and the bar
    // begins at full length.
    if (timerRestart) {
        timerRestart = false;
        timerElapsed = 0;
    } else {
        timerElapsed += dt;
    }
    // The last step can overshoot: a total of 5 with 5.25 elapsed gives -0.05, which the clamp
    // below turns into 0.
    const float ratio = (timerTotal - timerElapsed) / std::max(timerTotal, kMinTimerTotal);
    if (_timerBar)
        _timerBar->setPercent(std::clamp(ratio, 0.0f, 1.0f) * 100);
}

float PlayerView::getTimer() const { return std::max(timerTotal - timerElapsed, 0.0f); }

// ---- chips, experience, chip colour ----

void PlayerView::updateChips(std::int64_t amount) {
    const std::string text = Utility::forShort(amount);
    if (isOthersShown())
        Helper::setText(_labelChips, text);
    else if (isSelfShown())
        Helper::setText(_chipValue, text);
}

// Only another player's seat has the icon, and a colour outside 1 to 10 leaves it as it was.
void PlayerView::setChipColor(int color) {
    if (!isOthersShown() || color < kMinChipColor || color > kMaxChipColor || !_iconChip)
        return;
    // Colour 3 gives GUI/Room/Chip_3.png. The longest result, for 10, has 20 characters and fits
    // with its terminator.
    char picture[32];
    std::snprintf(picture, sizeof picture, kChipPicture, color);
    _iconChip->loadTexture(picture);
    Helper::setVisible(_iconChip, true);
}

// The level is passed along because experience counts within a level, so the same exp can fill a
// different share of the bar at another level.
void PlayerView::setExpBar(engine::ui::LoadingBar* bar, std::int32_t lv, std::int64_t exp) {
    if (bar)
        bar->setPercent(Config::instance().expPercentage(lv, exp));
}

void PlayerView::updateExp(std::int32_t lv, std::int64_t exp, bool levelUp) {
    if (isOthersShown())
        setExpBar(_othersExpBar, lv, exp);
    if (!isSelfShown())
        return;
    // Must come before playLevelUp, which places the effect by the bar's new percentage.
    setExpBar(_selfExpBar, lv, exp);
    if (!levelUp)
        return;
    // The effect is loaded at the first level-up and then kept as a hidden child for reuse. A
    // failed load leaves the flag set, so the next level-up tries again.
    if (levelUpEffectPending) {
        auto effect = engine::ui::LayoutReader::load(kLevelUpLayout);
        if (!effect)
            return;
        effect->setVisible(false);
        addChild(effect, kLevelUpZ, kLevelUpTag);
        levelUpEffectPending = false;
    }
    playLevelUp();
}

// The effect sits where the filled part of the player's experience bar ends.
void PlayerView::playLevelUp() {
    auto* effect = dynamic_cast<Widget*>(getChildByTag(kLevelUpTag));
    auto* marker = Helper::seekWidgetByName(_self, "levelUp_pos");
    if (!effect || !marker || !_selfExpBar)
        return;
    // The effect is a child of this seat, so the marker's world position is converted back into
    // the seat's space.
    const engine::Vec2 start = convertToNodeSpace(marker->convertToWorldSpaceAR(engine::Vec2()));
    // A bar 200 wide at 25 percent gives 50, so the effect sits 50 to the right of the marker.
    const float filled = _selfExpBar->getPercent() * _selfExpBar->getContentSize().width / 100;
    effect->setPosition(engine::Vec2(start.x + filled, start.y));
    effect->setVisible(true);
    effect->playLayoutAnimation("Animation0", false);
    effect->playLayoutAnimation("Animation1", false);
    // A second level-up within the second starts the time again.
    stopActionByTag(kLevelUpActionTag);
    auto hide = engine::Sequence::create({
        engine::DelayTime::create(kLevelUpSeconds),
        engine::CallFunc::create([this] { callbackLevelUpEnd(); }),
    });
    // Without the tag the stop above would not find this sequence, and an earlier one would hide a
    // restarted effect too soon.
    hide->setTag(kLevelUpActionTag);
    runAction(hide);
}

// Hides the effect but leaves it a child, so that updateExp need not load it again.
void PlayerView::callbackLevelUpEnd() {
    auto* effect = dynamic_cast<Widget*>(getChildByTag(kLevelUpTag));
    if (!effect)
        return;
    effect->setVisible(false);
    for (const char* name : {"Animation0", "Animation1"})
        if (auto* animation = effect->getLayoutAnimation(name))
            animation->stop();
}

// ---- gifts ----

void PlayerView::updateGift(unsigned giftId, unsigned seconds) {
    if (isEmptyShown())
        return;
    const bool self = isSelfShown();
    Helper::setVisible(_gift, false);
    Item item;
    if (!Items::instance().getItem(static_cast<std::int32_t>(giftId), item))
        return;
    // Removing the old effect first keeps a single child under kGiftTag, so the lookup below finds
    // the new one.
    removeGiftEffect();
    // The catalogue's picture field names either an image or an animated layout; "json" in the
    // name selects the layout.
    if (item.picture.find("json") == std::string::npos)
        addGiftPicture(item.picture, self);
    else
        addGiftLayout(item.picture, self);
    // Null when the gift's layout could not be loaded. Going through the tag lets the code below
    // treat sprites and layouts alike.
    engine::Node* effect = getChildByTag(kGiftTag);
    if (!effect)
        return;
    effect->runAction(engine::FadeIn::create(kGiftFadeSeconds));
    // With a catalogue duration of 10, kGiftFullTime gives 10 and a passed 4 stays 4. A 0 from
    // either source means no end is scheduled.
    const unsigned shownSeconds = seconds == kGiftFullTime ? static_cast<unsigned>(item.duration) : seconds;
    if (shownSeconds == 0)
        return;
    // Runs beside the fade-in, so the wait includes it: for 10 seconds the gift fades in during
    // the first, starts to fade out at 10 and is removed at 11.
    effect->runAction(engine::Sequence::create({
        engine::DelayTime::create(static_cast<float>(shownSeconds)),
        engine::FadeTo::create(kGiftFadeSeconds, 0),
        engine::CallFunc::create([this] { callbackGiftEnd(); }),
    }));
}

// Where a gift sits: the default gift spot of another player's seat, or the marker beside the
// local player's seat.
engine::Vec2 PlayerView::giftPlace(bool self) const {
    const Widget* spot = self ? _posOtherGift : _gift;
    if (!spot)
        return {};
    // In the seat's own coordinates, because the gift becomes a child of the seat.
    return convertToNodeSpace(spot->convertToWorldSpaceAR(engine::Vec2()));
}

void PlayerView::addGiftPicture(const std::string& picture, bool self) {
    auto sprite = engine::Sprite::create(picture);
    if (_gift)
        sprite->setAnchorPoint(_gift->getAnchorPoint());
    sprite->setPosition(giftPlace(self));
    // Starts invisible for the fade-in that updateGift runs; addGiftLayout does the same.
    sprite->setOpacity(0);
    addChild(sprite, kGiftZ, kGiftTag);
}

void PlayerView::addGiftLayout(const std::string& layout, bool self) {
    auto effect = engine::ui::LayoutReader::load(layout);
    if (!effect)
        return;
    const engine::Size size = effect->getContentSize();
    // Half the size is taken off to centre a layout anchored at its lower left corner: one of 80
    // by 60 for the spot (100, 100) goes to (60, 70).
    effect->setPosition(giftPlace(self) - engine::Vec2(size.width / 2, size.height / 2));
    // Opacity has to pass down to the layout's children, or the fades would change only the
    // container.
    effect->setCascadeOpacityEnabled(true);
    effect->setOpacity(0);
    addChild(effect, kGiftZ, kGiftTag);
    effect->playLayoutAnimation("Animation0", true);
}

void PlayerView::removeGiftEffect() {
    engine::Node* effect = getChildByTag(kGiftTag);
    if (!effect)
        return;
    // Only layout gifts are widgets with animations to release, and that happens before the node
    // goes; a sprite gift fails the cast and is just removed.
    if (auto* widget = dynamic_cast<Widget*>(effect))
        widget->releaseLayoutAnimations();
    removeChild(effect);
}

// Serves as the end of a timed gift and as the reset for showEmpty and setData. The default spot
// comes back only on another player's seat.
void PlayerView::callbackGiftEnd() {
    Helper::setVisible(_gift, isOthersShown());
    removeGiftEffect();
}

// ---- markers ----

engine::Vec2 PlayerView::getSelfFacePos() const {
    // In world coordinates, as Room passes them to Flight::launch. Without the marker the seat's
    // own anchor point stands in.
    return _posSelfFace ? _posSelfFace->convertToWorldSpaceAR(engine::Vec2()) : convertToWorldSpaceAR(engine::Vec2());
}

engine::Vec2 PlayerView::getOtherChipPos() const {
    return _posOtherChip ? _posOtherChip->convertToWorldSpaceAR(engine::Vec2()) : convertToWorldSpaceAR(engine::Vec2());
}
