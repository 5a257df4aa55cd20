/*
 * Shows one table card by switching the visibility of its widgets: the side that faces the player
 * and the held state are kept in the nodes themselves, with no flags beside them. The widget
 * pointers start out null, so wrap has to return true before the state, flip or raise calls are
 * used. For a deal, showBack and loadPictures belong before flip, because flip picks its direction
 * from the side visible when it is called and loads no pictures itself. A win display pairs each
 * raise with one lower.
 */
#include "games/videopoker/VideoPokerComponent.h"

#include "core/Poker.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TargetedAction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

#include <cstdio>
#include <vector>

using engine::ui::Helper;
using engine::ui::Widget;
using CardSlot = VideoPokerComponent::CardSlot;

namespace {

constexpr const char* kHighlightAnimations[] = {"animation0", "animation1"};

// The ace is whatever no other case claims, which is why pointPicture turns jokers away before
// calling this.
std::string pointName(unsigned char card) {
    const int point = Poker::getPoint(card);
    if (point >= Poker::Two && point <= Poker::Ten)
        return std::to_string(point);
    switch (point) {
    case Poker::Jack: return "J";
    case Poker::Queen: return "Q";
    case Poker::King: return "K";
    default: return "A";
    }
}

bool isRed(unsigned char card) {
    const Poker::Suit suit = Poker::getSuit(card);
    return suit == Poker::Diamond || suit == Poker::Heart;
}

// A quarter turn about the vertical axis, as a camera circling the card sees it.
engine::RefPtr<engine::OrbitCamera> quarterTurn(float seconds, float fromAngle) {
    return engine::OrbitCamera::create(seconds, 1, 0, fromAngle, -90, 0, 0);
}

} // namespace

std::string CardSlot::pointPicture(unsigned char card) {
    if (card == Poker::SmallJoker || card == Poker::BigJoker)
        return "";
    // Colour and point together form the file name: a ten of hearts gives
    // "GUI/VideoPoker/vp-job___red10.png".
    return std::string("GUI/VideoPoker/vp-job___") + (isRed(card) ? "red" : "black") + pointName(card) + ".png";
}

std::string CardSlot::suitPicture(unsigned char card) {
    switch (Poker::getSuit(card)) {
    case Poker::Diamond: return "GUI/VideoPoker/vp-job___suitDiamond.png";
    case Poker::Club: return "GUI/VideoPoker/vp-job___suitClub.png";
    case Poker::Heart: return "GUI/VideoPoker/vp-job___suitHeart.png";
    default: return "GUI/VideoPoker/vp-job___suitSpade.png";
    }
}

bool CardSlot::wrap(engine::Node* root, int n, Widget::TouchCallback onTouch) {
    char name[16];
    std::snprintf(name, sizeof name, "card_%d", n);
    _card = Helper::seekWidgetByName(root, name);
    if (!_card)
        return false;
    // The part names are the same for every card, so the search starts at this card; from the root
    // it could find another card's widgets.
    _back = Helper::seekWidgetByName(_card, "cardBack");
    _front = Helper::seekWidgetByName(_card, "cardFront");
    _point = Helper::seekWidgetByName<engine::ui::ImageView>(_card, "cardPoint");
    _suit = Helper::seekWidgetByName<engine::ui::ImageView>(_card, "cardSuit");
    _hold = Helper::seekWidgetByName(_card, "holdActive");
    if (!_back || !_front || !_point || !_suit || !_hold)
        return false;
    _card->setTouchEnabled(true);
    _card->addTouchEventListener(std::move(onTouch));
    // The highlight is optional: wrap still succeeds when its layout cannot be loaded.
    buildHighlight(n);
    return true;
}

void CardSlot::buildHighlight(int n) {
    char layout[32];
    std::snprintf(layout, sizeof layout, kHighlightLayout, n);
    auto highlight = engine::ui::LayoutReader::load(layout);
    if (!highlight)
        return;
    for (const char* animation : kHighlightAnimations) {
        if (auto* found = highlight->getLayoutAnimation(animation))
            found->setUnitTime(kHighlightUnitTime);
    }
    const engine::Size face = _front->getContentSize();
    highlight->setPosition(face.width / 2, face.height / 2);
    highlight->setVisible(false);
    // As a child of the face, the highlight is hidden and turned along with it.
    _front->addChild(highlight, kHighlightZ, kHighlightTagBase + n);
    _highlight = highlight.get();
}

// The mark's visibility is the only record of a hold, so showBack, which hides the mark, also
// releases the card.
bool CardSlot::isHeld() const { return _hold->isVisible(); }

void CardSlot::setHeld(bool held) { _hold->setVisible(held); }

void CardSlot::showBack() {
    _front->setVisible(false);
    _hold->setVisible(false);
    _back->setVisible(true);
}

void CardSlot::showFace() {
    _back->setVisible(false);
    _front->setVisible(true);
    _point->setVisible(true);
    _suit->setVisible(true);
}

void CardSlot::loadPictures(unsigned char card) {
    _point->loadTexture(pointPicture(card));
    _suit->loadTexture(suitPicture(card));
}

void CardSlot::flip(float delay) {
    // Decided now and not when the delay ends, so changing the visible side in between would not
    // change the direction of the turn.
    const bool dealing = !_front->isVisible();
    Widget* from = dealing ? _back : _front;
    Widget* to = dealing ? _front : _back;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    // A back turned by an earlier deal starts flat again.
    if (dealing)
        steps.push_back(engine::OrbitCamera::create(0, 1, 0, 0, 0, 0, 0));
    steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::CallFunc::create([] { engine::AudioEngine::getInstance().playEffect(kFlipSound); }));
    steps.push_back(quarterTurn(kFlipHalfSeconds, 0));
    // After the first quarter the side is edge-on, so the swap to the other side cannot be seen.
    steps.push_back(engine::Hide::create());
    steps.push_back(engine::TargetedAction::create(to, engine::Show::create()));
    // The second quarter runs from -270 to -360 degrees, which leaves the new side flat. With a
    // delay of 0.8 the whole flip ends after 0.8 + 0.2 + 0.2 = 1.2 seconds.
    steps.push_back(engine::TargetedAction::create(to, quarterTurn(kFlipHalfSeconds, -270)));
    from->runAction(engine::Sequence::create(std::move(steps)));
}

void CardSlot::raise() {
    // The shift is relative to the current place: two raises without a lower leave the card 20 up,
    // and a lower without a raise sinks it by 10.
    _card->setPositionY(_card->getPositionY() + kRaise);
    showHighlight(true);
}

void CardSlot::lower() {
    _card->setPositionY(_card->getPositionY() - kRaise);
    showHighlight(false);
}

void CardSlot::showHighlight(bool shown) {
    if (!_highlight)
        return;
    _highlight->setVisible(shown);
    for (const char* name : kHighlightAnimations) {
        if (shown) {
            _highlight->playLayoutAnimation(name, true);
        } else if (auto* animation = _highlight->getLayoutAnimation(name)) {
            animation->stop();
        }
    }
}
