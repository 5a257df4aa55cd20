// Sections: the card table (dealing, turning, points) · the cut of a new shoe · the road ·
// the status line.

#include "games/baccarat/BaccaratComponent.h"

#include "core/Strings.h"
#include "games/baccarat/BaccaratLogic.h"
#include "games/baccarat/CardMoveTo.h"
#include "games/videopoker/VideoPokerComponent.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TargetedAction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"

#include <cmath>
#include <cstdlib>

using CardTable = BaccaratComponent::CardTable;
using Road = BaccaratComponent::Road;
using StatusLine = BaccaratComponent::StatusLine;

namespace {

constexpr const char* kStatusSchedule = "BaccaratComponent:status";
constexpr float kOffTableMargin = 100;

void playSound(const char* file) { engine::AudioEngine::getInstance().playEffect(file); }

engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }

// The delay starts when the returned action is run, not when it is created here.
engine::RefPtr<engine::FiniteTimeAction> after(float seconds, std::function<void()> call) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(call))});
}

// A quarter turn about the vertical axis, as a camera circling the card sees it.
engine::RefPtr<engine::OrbitCamera> quarterTurn(float seconds, float fromAngle) {
    // The back turns from 0 to -90 and the face from -270 to -360, so both are edge-on at the
    // moment one replaces the other, and the face ends up flat.
    return engine::OrbitCamera::create(seconds, 1, 0, fromAngle, -90, 0, 0);
}

} // namespace

// ---- the card table ----

void CardTable::init(engine::Node* ownerNode, const CardPlaces& cardPlaces, engine::ui::Text* player,
                     engine::ui::Text* banker, Events tableEvents) {
    // Must run before any card is dealt, since the card layer is added to owner without a check.
    // The two point labels may be null; showPoints then skips them.
    owner = ownerNode;
    places = cardPlaces;
    playerPoints = player;
    bankerPoints = banker;
    events = std::move(tableEvents);
}

// Found by tag instead of a kept pointer, so a layer that was removed, or that clearAllCard has
// untagged, simply no longer turns up.
engine::Node* CardTable::cardLayer() const { return owner ? owner->getChildByTag(kLayerTag) : nullptr; }

engine::Node* CardTable::ensureCardLayer() {
    if (engine::Node* layer = cardLayer())
        return layer;
    auto layer = engine::Node::create();
    owner->addChild(layer, 0, kLayerTag);
    return layer.get();
}

// A point beyond the top right corner of the visible area, where cards come from and the shoe
// leaves to.
engine::Vec2 CardTable::offTable() const {
    const engine::Size visible = visibleSize();
    return {visible.width + kOffTableMargin, visible.height + kOffTableMargin};
}

// The wait is an action of the card layer, so clearAllCard cancels it together with the layer's
// other actions. Steps that have to survive the layer run on owner instead.
void CardTable::at(float seconds, std::function<void()> call) { ensureCardLayer()->runAction(after(seconds, call)); }

engine::Node* CardTable::sendCardback(const engine::Vec2& position, float moveSeconds, float delay) {
    engine::Node* layer = ensureCardLayer();
    auto back = engine::Sprite::create(kBack);
    back->setPosition(offTable());
    back->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create([] { playSound(kDealSound); }),
        engine::MoveTo::create(moveSeconds, position),
    }));
    layer->addChild(back);
    // Listed so that clearAllCard can move it away. The layer owns the sprite, and the pointer is
    // usable while that layer exists.
    tableCards.push_back(back.get());
    // The arrival is timed separately on the layer, at the moment when the back's own delay and
    // move have run out.
    at(delay + moveSeconds, [this] {
        if (events.cardArrived)
            events.cardArrived();
    });
    return back.get();
}

// The face is a blank card with the point and suit pictures as children, so moving, hiding or
// turning it carries both along. Dealt faces are created invisible at their place and appear
// during startOrbitAction.
engine::Node* CardTable::createCard(unsigned char card, const engine::Vec2& position, bool visible) {
    auto face = engine::Sprite::create(kFace);
    auto point = engine::Sprite::create(VideoPokerComponent::CardSlot::pointPicture(card));
    point->setPosition(places.point);
    face->addChild(point);
    auto suit = engine::Sprite::create(VideoPokerComponent::CardSlot::suitPicture(card));
    suit->setPosition(places.suit);
    face->addChild(suit);
    face->setPosition(position);
    face->setVisible(visible);
    ensureCardLayer()->addChild(face);
    tableCards.push_back(face.get());
    return face.get();
}

float CardTable::startOrbitAction(engine::Node* face, engine::Node* back, float delay) {
    const float half = kTurnSeconds / 2;
    // One sequence on the back drives both sprites, so the face cannot appear before the back is
    // hidden. The back turns for half the time, then the face for the other half.
    back->runAction(engine::Sequence::create({
        engine::OrbitCamera::create(0, 1, 0, 0, 0, 0, 0),
        engine::DelayTime::create(delay),
        engine::CallFunc::create([] { playSound(kTurnSound); }),
        quarterTurn(half, 0),
        engine::Hide::create(),
        engine::TargetedAction::create(face, engine::Show::create()),
        engine::TargetedAction::create(face, quarterTurn(half, -270)),
    }));
    // The delay is not included; callers add their own start time to get the end of the turn.
    return kTurnSeconds;
}

void CardTable::showPoints(engine::ui::Text* label, const Cards& cards, std::size_t count, float when) {
    if (!label)
        return;
    // Copies the first count cards, so the label shows the points of what is face up by then. The
    // hand must hold at least count cards, and the label must live until the timed call has run or
    // been cancelled.
    const Cards shown(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(count));
    at(when, [label, shown] {
        label->setString(std::to_string(BaccaratLogic::getCardsPoint(shown)));
        label->setVisible(true);
    });
}

// Has to follow the timing in effectStartGame: a step made longer there but not here would let the
// end callback run too early. When both sides draw, the player's third card adds its flight, its
// turn and one second, then the banker's adds its flight and turn.
float CardTable::dealSeconds(std::size_t playerCards, std::size_t bankerCards) {
    if (playerCards < 3 && bankerCards < 3)
        return kDealEnd;
    float end = kDealEnd + kThirdCardPause;
    if (playerCards >= 3)
        end += kThirdCardSeconds + kTurnSeconds + 1.0f;
    if (bankerCards >= 3)
        end += kThirdCardSeconds + kTurnSeconds;
    return end;
}

// The second card steps aside to its third-card place and the third comes in where it lay.
float CardTable::dealThirdCard(engine::Node* secondFace, engine::Node* thirdFace, int secondMarker, int thirdMarker,
                               float when) {
    // It lies on top of the third card, so that every card of the fan shows its corner.
    secondFace->runAction(engine::Sequence::create({
        engine::DelayTime::create(when),
        engine::CallFunc::create([secondFace] { secondFace->setLocalZOrder(1); }),
        engine::MoveTo::create(kThirdCardSeconds, places.backs[static_cast<std::size_t>(secondMarker)]),
    }));
    // The new back sets off as the second card starts to move aside, and its turn begins when it
    // lands.
    engine::Node* back = sendCardback(places.backs[static_cast<std::size_t>(thirdMarker)], kThirdCardSeconds, when);
    // Gives the moment, counted from the start of the deal, when the third card is fully turned,
    // ready to be passed to showPoints.
    return when + kThirdCardSeconds + startOrbitAction(thirdFace, back, when + kThirdCardSeconds);
}

bool CardTable::effectStartGame(const Cards& player, const Cards& banker, std::function<void()> onEnd) {
    // A refused deal changes nothing and does not call onEnd, so the caller has to look at the
    // result.
    if (player.size() < 2 || banker.size() < 2)
        return false;
    // Places 0 and 1 are the player's, 2 and 3 the banker's; 4 and 5 are where the player's and
    // the banker's second card move when a third one comes.
    const auto& backs = places.backs;
    if (events.status)
        events.status(kStatusDealing);
    // The backs leave half a second apart, alternating between player and banker.
    engine::Node* playerBack1 = sendCardback(backs[0], kFlySeconds, 0);
    engine::Node* bankerBack1 = sendCardback(backs[2], kFlySeconds, 0.5f);
    engine::Node* playerBack2 = sendCardback(backs[1], kFlySeconds, 1.0f);
    engine::Node* bankerBack2 = sendCardback(backs[3], kFlySeconds, 1.5f);
    engine::Node* playerFace1 = createCard(player[0], backs[0], false);
    engine::Node* playerFace2 = createCard(player[1], backs[1], false);
    engine::Node* bankerFace1 = createCard(banker[0], backs[2], false);
    engine::Node* bankerFace2 = createCard(banker[1], backs[3], false);
    // The third face waits hidden at the place of the second card, which will have moved aside
    // before it is turned.
    engine::Node* playerFace3 = player.size() > 2 ? createCard(player[2], backs[1], false) : nullptr;
    engine::Node* bankerFace3 = banker.size() > 2 ? createCard(banker[2], backs[3], false) : nullptr;

    // The player's cards turn first, at 2.0 and 2.4 seconds, then the banker's at 3.0 and 3.4.
    // Each label changes when its card has finished turning, first with the points of one card and
    // then of two.
    showPoints(playerPoints, player, 1, 2.0f + startOrbitAction(playerFace1, playerBack1, 2.0f));
    showPoints(playerPoints, player, 2, 2.4f + startOrbitAction(playerFace2, playerBack2, 2.4f));
    showPoints(bankerPoints, banker, 1, 3.0f + startOrbitAction(bankerFace1, bankerBack1, 3.0f));
    showPoints(bankerPoints, banker, 2, 3.4f + startOrbitAction(bankerFace2, bankerBack2, 3.4f));
    at(kDealEnd, [this] {
        if (events.status)
            events.status(kStatusOff);
    });
    if (playerFace3 || bankerFace3) {
        float x = kDealEnd + kThirdCardPause;
        at(x, [this] {
            if (events.status)
                events.status(kStatusThirdCard);
        });
        if (playerFace3) {
            showPoints(playerPoints, player, 3, dealThirdCard(playerFace2, playerFace3, 4, 1, x));
            // Puts the banker's third card after the player's, with a second in between; if the
            // player draws none, the banker's starts at the first x.
            x += kThirdCardSeconds + kTurnSeconds + 1.0f;
        }
        if (bankerFace3)
            showPoints(bankerPoints, banker, 3, dealThirdCard(bankerFace2, bankerFace3, 5, 3, x));
    }
    at(dealSeconds(player.size(), banker.size()), [onEnd] {
        if (onEnd)
            onEnd();
    });
    return true;
}

// Moves the cards off at the top left and lets their layer go once they are there. Waits queued on
// the layer end here, so clearing in the middle of a deal also cancels its onEnd.
void CardTable::clearAllCard() {
    engine::Node* layer = cardLayer();
    const engine::Vec2 away(-kOffTableMargin, visibleSize().height + kOffTableMargin);
    for (engine::Node* card : tableCards)
        card->runAction(engine::MoveTo::create(kClearSeconds, away));
    // The list is emptied while the layer still owns the cards, so no pointer remains when the
    // layer is removed.
    tableCards.clear();
    deck.clear();
    if (!layer)
        return;
    // Cards dealt while the old layer leaves go to a new one.
    layer->setTag(engine::Node::INVALID_TAG);
    // Has to come before the removal is started, or it would stop the removal as well.
    layer->stopAllActions();
    layer->runAction(
        engine::Sequence::create({engine::DelayTime::create(kClearSeconds), engine::RemoveSelf::create()}));
}

// ---- the cut of a new shoe ----

void CardTable::effectCutCard(unsigned char card, std::function<void()> onEnd) {
    // Kept in members because they are needed much later: the chain runs through onCutEnd,
    // onTorgtherCard and effectCutAndDisplay to sendCutCard, where the card sets how many are
    // burnt and the callback reports the end.
    firstCard = card;
    onCutDone = std::move(onEnd);
    if (events.status)
        events.status(kStatusCutting);
    engine::Node* layer = ensureCardLayer();
    const engine::Vec2 right = places.backs[3];
    // As many backs as fit between the player's first place and the banker's second: 400 units at
    // a spacing of 4 would give 100.
    const int n = static_cast<int>(std::fabs(right.x - places.backs[0].x) / kDeckSpacing);
    auto batch = engine::SpriteBatchNode::create(kBack);
    layer->addChild(batch, 0, kDeckTag);
    deck.clear();
    // Card 0 lies at the right end; a higher index lies further left and, through its z-order, on
    // top.
    auto deckPlace = [right](int i) { return engine::Vec2(right.x - kDeckSpacing * i, right.y); };
    for (int i = 0; i < n; ++i) {
        auto back = engine::Sprite::create(kBack);
        back->setPosition(deckPlace(i));
        batch->addChild(back, i, i);
        deck.push_back(back.get());
    }
    const int span = n - 2 * kCutMargin;
    // The division and the random range below need a positive span. A deck too short for both
    // margins is cut in the middle without showing the cut card.
    if (span <= 0) {
        onCutEnd(n / 2);
        return;
    }
    auto cut = engine::Sprite::create(kCutCard);
    cut->setAnchorPoint({0, 1});
    cut->setPosition(deckPlace(kCutMargin));
    engine::SpriteBatchNode* deckNode = batch.get();
    // Turns the cut card's distance from the right end back into a deck index, the reverse of
    // deckPlace, so that its z-order fits the cards around it while it slides.
    auto slide = [deckNode, right](engine::Node* moving) {
        deckNode->reorderChild(moving, static_cast<int>(std::fabs(moving->getPositionX() - right.x) / kDeckSpacing));
    };
    // Yields 0 to span inclusive, so the cut stays out of both margins: with 100 cards and a
    // margin of 10, span is 80 and the cut falls from 10 to 90.
    const int drawn = static_cast<int>(lrand48() % (span + 1));
    const engine::Size cardSize = deck.front()->getContentSize();
    // The cut card sweeps across and back twice, then stops at the drawn place and slips out
    // sideways before the deck is cut there.
    cut->runAction(engine::Sequence::create({
        CardMoveTo::create(kCutStepSeconds, deckPlace(n - kCutMargin), slide),
        CardMoveTo::create(kCutStepSeconds, deckPlace(kCutMargin), slide),
        CardMoveTo::create(kCutStepSeconds, deckPlace(n - kCutMargin), slide),
        CardMoveTo::create(kCutStepSeconds, deckPlace(kCutMargin), slide),
        CardMoveTo::create((drawn + kCutMargin) * kCutStepSeconds / span, deckPlace(kCutMargin + drawn), slide),
        engine::MoveBy::create(kCutStepSeconds, {-cardSize.width / 2, cardSize.height / 2}),
        engine::CallFunc::create([this, drawn] { onCutEnd(drawn + kCutMargin); }),
    }));
    batch->addChild(cut, kCutMargin, kCutCardTag);
}

// The cards in front of the cut go behind the others: down, across, up again.
void CardTable::onCutEnd(int cutAt) {
    engine::Node* layer = cardLayer();
    // The table may have been cleared since the cut began, which leaves nothing to move.
    if (!layer || deck.empty())
        return;
    auto* batch = layer->getChildByTag(kDeckTag);
    if (engine::Node* cut = batch->getChildByTag(kCutCardTag))
        cut->setVisible(false);
    const int last = static_cast<int>(deck.size()) - 1;
    const float half = deck.front()->getContentSize().height / 2;
    for (int i = 0; i <= last; ++i) {
        // With 10 cards and cutAt 3, cards 0 to 3 shift 6 places left and take z-orders 6 to 9,
        // while cards 4 to 9 shift 4 places right and take 0 to 5. Place and z-order then match
        // again, as in a fresh deck.
        const bool front = i <= cutAt;
        const float shift = front ? -kDeckSpacing * (last - cutAt) : kDeckSpacing * (cutAt + 1);
        const int z = front ? i + (last - cutAt) : i - cutAt - 1;
        engine::Node* card = deck[static_cast<std::size_t>(i)];
        card->runAction(engine::Sequence::create({
            engine::MoveBy::create(kCutStepSeconds, {0, front ? -half : half}),
            engine::MoveBy::create(kCutStepSeconds, {shift, 0}),
            engine::CallFunc::create([batch, card, z] { batch->reorderChild(card, z); }),
            engine::MoveBy::create(kCutStepSeconds, {0, front ? half : -half}),
        }));
    }
    // Three steps are the three moves of each card. The wait belongs to the layer, so it ends if
    // the table is cleared first.
    layer->runAction(after(3 * kCutStepSeconds, [this] { onTorgtherCard(); }));
}

void CardTable::onTorgtherCard() {
    if (deck.empty())
        return;
    // Read once before any card moves, so that the whole deck gathers at one point and then flies
    // off together.
    const engine::Vec2 middle = deck[deck.size() / 2]->getPosition();
    for (engine::Node* card : deck) {
        card->runAction(engine::Sequence::create({
            engine::MoveTo::create(kFlySeconds, middle),
            engine::MoveTo::create(kFlySeconds, offTable()),
        }));
    }
    // Runs on owner because it removes the card layer, and a wait on that layer would go with it.
    // The deck pointers are dropped before the sprites they point to.
    owner->runAction(after(2 * kFlySeconds, [this] {
        deck.clear();
        if (engine::Node* layer = cardLayer())
            layer->removeFromParent();
        effectCutAndDisplay();
    }));
}

// Shows the first card of the new shoe at the player's first place, on the fresh layer that
// sendCardback creates.
void CardTable::effectCutAndDisplay() {
    engine::Node* back = sendCardback(places.backs[0], kFlySeconds, 0);
    engine::Node* face = createCard(firstCard, places.backs[0], false);
    const float shown = kFlySeconds + startOrbitAction(face, back, kFlySeconds);
    owner->runAction(after(shown, [this] { sendCutCard(); }));
}

void CardTable::sendCutCard() {
    const int burnt = BaccaratLogic::burnCount(firstCard);
    const engine::Vec2 start = places.backs[1];
    // Each burnt card leaves as the one before it lands: 3 cards start after 0, 1 and 2 flights,
    // and the last lands after 3. They lie side by side, burnStep apart.
    for (int i = 0; i < burnt; ++i)
        sendCardback(start + engine::Vec2(i * places.burnStep, 0), kFlySeconds, i * kFlySeconds);
    // Runs on owner, since clearAllCard stops the card layer's actions and would otherwise cut off
    // this sequence before onCutDone.
    owner->runAction(engine::Sequence::create({
        engine::DelayTime::create(burnt * kFlySeconds + 1.0f),
        engine::CallFunc::create([this] { clearAllCard(); }),
        engine::DelayTime::create(kFlySeconds),
        engine::CallFunc::create([this] {
            if (onCutDone)
                onCutDone();
        }),
    }));
}

// ---- the road ----

void Road::init(engine::Node* parentNode) { parent = parentNode; }

// The widest of the three result words in the current language, so that every result takes a
// column of the same width.
float Road::cellWidth() const {
    float widest = 0;
    for (const char* key : {"ba_banker", "ba_player", "ba_tie"}) {
        auto label = engine::Label::createWithSystemFont(Strings::instance().val(key) + " ", "Arial", kFontSize);
        widest = std::max(widest, std::floor(label->getContentSize().width));
    }
    return widest;
}

void Road::addResult(int winArea) {
    if (!BaccaratLogic::isArea(winArea) || !parent)
        return;
    // The layer is created with the first valid result, so an empty road adds nothing to the
    // parent.
    if (!roadLayer) {
        auto layer = engine::Node::create();
        parent->addChild(layer, kLayerZ, kLayerTag);
        roadLayer = layer.get();
    }
    const char* key = winArea == BaccaratLogic::kPlayer ? "ba_player"
                      : winArea == BaccaratLogic::kTie  ? "ba_tie"
                                                        : "ba_banker";
    const engine::Color4B colour = winArea == BaccaratLogic::kPlayer ? engine::Color4B{220, 40, 40, 255}
                                   : winArea == BaccaratLogic::kTie  ? engine::Color4B{40, 170, 60, 255}
                                                                     : engine::Color4B{0, 0, 0, 255};
    // Taken before the result is appended, so the first one gets column 0.
    const int index = static_cast<int>(roadHistory.size());
    roadHistory.push_back(winArea);
    auto label = engine::Label::createWithSystemFont(Strings::instance().val(key) + " ", "Arial", kFontSize);
    label->setTextColor(colour);
    label->setAnchorPoint({0, 0});
    const float cell = cellWidth();
    label->setPosition(cell * index, 0);
    roadLayer->addChild(label, 1, index);
    const float used = cell * static_cast<float>(roadHistory.size());
    const float visible = visibleSize().width;
    // Once the row is wider than the screen, the layer shifts left until the newest result ends at
    // the right edge: 20 cells of 50 on a width of 960 put it at -40.
    if (used > visible)
        roadLayer->setPositionX(visible - used);
}

// ---- the status line ----

const char* StatusLine::key(int code) {
    static const char* const keys[] = {"ba_WaitingForOtherPlayers", "ba_Cutting", "ba_Sending", "ba_SendingAgain",
                                       "ba_Rewarding"};
    // The code is an index into the keys; outside the list it gives an empty key, which
    // setCurTextInfo takes as switching the line off.
    if (code < 0 || code >= static_cast<int>(std::size(keys)))
        return "";
    return keys[code];
}

// Panel and label start hidden and share a centre and z-order; the panel is added first so that
// the text lies over it. Its height stays fixed, while its width follows the text.
void StatusLine::init(engine::Node* ownerNode, const engine::Size& size, const engine::Vec2& centre) {
    owner = ownerNode;
    height = size.height;
    auto panel = engine::Scale9Sprite::create(kPanel, engine::Rect(6, 6, 2, 2));
    panel->setPreferredSize(size);
    panel->setPosition(centre);
    panel->setVisible(false);
    owner->addChild(panel, kZ);
    background = panel.get();
    auto label = engine::Label::createWithSystemFont("", "Arial", 20);
    label->setPosition(centre);
    label->setVisible(false);
    owner->addChild(label, kZ);
    text = label.get();
}

void StatusLine::setCurTextInfo(int code) {
    if (!owner)
        return;
    if (*key(code) == '\0') {
        statusText = kOff;
        // Stops the repeating update, which would otherwise keep running for a hidden line.
        owner->unschedule(kStatusSchedule);
        text->setString("");
        text->setVisible(false);
        background->setVisible(false);
        return;
    }
    statusText = code;
    dots = 0;
    // Called once directly so that the text appears immediately and not one step later.
    updateChangeWord();
    owner->schedule([this](float) { updateChangeWord(); }, kStepSeconds, kStatusSchedule);
}

void StatusLine::updateChangeWord() {
    if (statusText == kOff)
        return;
    // Looked up again on each step, so a change of language shows with the next one.
    std::string line = Strings::instance().val(key(statusText));
    for (int i = 0; i < dots; ++i)
        line += ". ";
    // Cycles through 0, 1, 2 and 3 dots and starts again without any.
    dots = (dots + 1) % 4;
    text->setString(line);
    text->setVisible(true);
    // Measured after the new string is set, so the panel grows and shrinks with the dots.
    background->setPreferredSize({text->getContentSize().width + kMargin, height});
    background->setVisible(true);
}
