// Sections: creation · seats and entering · bets and the deal · holds and the draw · results ·
// other players, room state and jackpot · effects.

#include "games/videopoker/SceneVideoPoker.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/Placement.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// How far the bottom bar's two texts stay from the screen's sides and bottom.
const engine::Vec2 kBottomTextInset{16, 8};

// Ties each message id pair to the method that takes it; onEnter registers the whole table. The
// jackpot message comes under the room's first id, not the game's.
const NetHandlers::Entry<SceneVideoPoker> kVideoPokerHandlers[] = {
    {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_ROOMINFO, "SceneVideoPoker::OnG2CRoomInfo", &SceneVideoPoker::OnG2CRoomInfo},
    {ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE, "SceneVideoPoker::OnG2CJackpot", &SceneVideoPoker::OnG2CJackpot},
    {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, "SceneVideoPoker::OnG2CDealRes",
     &SceneVideoPoker::OnG2CDealRes},
    {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, "SceneVideoPoker::OnG2CDrawRes",
     &SceneVideoPoker::OnG2CDrawRes},
    {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_RESULT, "SceneVideoPoker::OnG2CPlayerResult",
     &SceneVideoPoker::OnG2CPlayerResult},
};
// The key under which the result check is scheduled; unschedule must be given the same one to stop
// it.
constexpr const char* kResultCheck = "SceneVideoPoker:result";

// The local player's seat first, then the others in view order.
const std::vector<std::string> kSeatMarkers = {"pos_playerSelf", "seat1", "seat2", "seat3", "seat4", "seat5"};

constexpr const char* kBetSound = "Sound/Buttons_Bet.mp3";
constexpr const char* kSelectSound = "Sound/Poker_Select.mp3";
constexpr const char* kDeselectSound = "Sound/Poker_Deselect.mp3";
constexpr const char* kNoWinSound = "Sound/Prize_NotWinning.mp3";
constexpr const char* kSmallPrizeSound = "Sound/Prize_Small.mp3";
constexpr const char* kMediumPrizeSound = "Sound/Prize_Medium.mp3";
constexpr const char* kBigPrizeSound = "Sound/Prize_Big.mp3";
constexpr const char* kLargeChipsSound = "Sound/Chips_WinLarge.mp3";
constexpr const char* kSmallChipsSound = "Sound/Chips_WinSmall.mp3";

constexpr const char* kPreloadedSounds[] = {
    "GUI/VideoPoker/vp-job___joker-2.mp3", "GUI/VideoPoker/Poker_Flip.mp3",     "GUI/VideoPoker/Buttons_Bet.mp3",
    "GUI/VideoPoker/Chips_WinLarge.mp3",   "GUI/VideoPoker/Chips_WinSmall.mp3", "GUI/VideoPoker/Poker_Deselect.mp3",
    "GUI/VideoPoker/Poker_Select.mp3",     "GUI/VideoPoker/Prize_Big.mp3",      "GUI/VideoPoker/Prize_Medium.mp3",
    "GUI/VideoPoker/Prize_NotWinning.mp3", "GUI/VideoPoker/Prize_Small.mp3",
};

constexpr const char* kWinEffectLayout = "Effect_VP_Win.json";
constexpr const char* kBigEffectLayout = "Effect_VP_B_win.json";
constexpr const char* kHugeEffectLayout = "Effect_VP_T_win.json";
constexpr const char* kSparkleLayout = "Effect_M_win.json";
constexpr const char* kLoopedAnimations[] = {"Animation0", "Animation1"};

const std::vector<const char*> kBigAnimations = {"shine", "boow", "star", "chips"};
const std::vector<const char*> kHugeAnimations = {"ChipsA", "ChipsB", "MH",   "TWIN", "ChipC",
                                                  "ChipD",  "ChipE",  "full", "ChipF"};
// The animation whose end closes the whole effect. It must also be in the list the effect plays,
// because playEffect hangs the end callback on it but starts just the listed names.
constexpr const char* kBigLast = "boow";
constexpr const char* kHugeLast = "full";

void playSound(const char* file) { engine::AudioEngine::getInstance().playEffect(file); }

std::string text(const char* key) { return Strings::instance().val(key); }

std::string labelled(const char* key, const std::string& value) { return text(key) + " " + value; }

// The pattern must take exactly one int: "get_reward%d" with 1 gives "get_reward1". A name longer
// than the buffer is cut off, not written past its end.
std::string numbered(const char* pattern, int n) {
    char name[48];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// A label the layout lacks is skipped, so callers need no check of their own.
void setText(engine::ui::Text* label, const std::string& value) {
    if (label)
        label->setString(value);
}

// The badge size of a win: small for pairs, medium up to a full house, big above.
const char* badgeLetter(std::uint32_t type) {
    if (type >= VideoPokerLogic::ThreeOfAKind && type <= VideoPokerLogic::FullHouse)
        return "M";
    if (type >= VideoPokerLogic::FourOfAKind && type <= VideoPokerLogic::RoyalFlush)
        return "B";
    return "S";
}

// The same range that earns the big badge; it also decides on the full-screen effect and on
// isBigEffectPlaying.
bool isBigWin(std::uint32_t type) {
    return type >= VideoPokerLogic::FourOfAKind && type <= VideoPokerLogic::RoyalFlush;
}

using CardsInfo = google::protobuf::RepeatedPtrField<msg_videopoker_cards_info>;

// False when a position or a card byte is out of range; positions without an entry stay 0.
bool readCards(const CardsInfo& infos, std::array<unsigned char, SceneVideoPoker::kCards>& cards) {
    // On false the array may already hold the entries read before the bad one, so the callers drop
    // it. If a position comes twice, the later entry wins.
    for (const auto& info : infos) {
        if (info.index() >= SceneVideoPoker::kCards || info.card() > 0xFF)
            return false;
        cards[info.index()] = static_cast<unsigned char>(info.card());
    }
    return true;
}

} // namespace

// ---- creation ----

engine::RefPtr<SceneVideoPoker> SceneVideoPoker::create() {
    engine::RefPtr<SceneVideoPoker> scene(new SceneVideoPoker());
    // A failed init gives null instead of a half-built scene, so the caller has to check.
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneVideoPoker::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    // The table comes before the steps below because setRoomLev writes to its labels and
    // buildEffects looks for markers inside it.
    if (!loadTable())
        return false;
    preloadSounds();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kBadgeFrames);
    setRoomLev(me->roomLevel);
    buildEffects();
    return true;
}

bool SceneVideoPoker::loadTable() {
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (!layout)
        return false;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = layout->getContentSize();
    // Centres the layout: a visible width of 1280 and a layout width of 1000 give x = 140. A
    // layout larger than the screen gets a negative offset and overhangs both sides equally.
    layout->setPosition((visible.width - size.width) / 2, (visible.height - size.height) / 2);
    tableLayer->addChild(layout, 2);
    table = layout.get();
    // Required, unlike the labels: the card slots, seat markers and reward markers are all
    // searched for below this widget.
    streachable = Helper::seekWidgetByName(table, "Streachable");
    if (!streachable)
        return false;
    wrapControls(table);
    using CardTouch = void (SceneVideoPoker::*)(Widget*, Widget::TouchEventType);
    // One handler per slot, in slot order, so that a touch reaches the method of its own card.
    static const CardTouch cardTouches[kCards] = {&SceneVideoPoker::OnTouchCard1, &SceneVideoPoker::OnTouchCard2,
                                                  &SceneVideoPoker::OnTouchCard3, &SceneVideoPoker::OnTouchCard4,
                                                  &SceneVideoPoker::OnTouchCard5};
    for (int index = 0; index < kCards; ++index) {
        const CardTouch touch = cardTouches[index];
        // Captures touch by value, since the loop variable is gone by the time a card is touched.
        auto onTouch = [this, touch](Widget* sender, Widget::TouchEventType type) { (this->*touch)(sender, type); };
        // Slots count from 0 in the array and from 1 in the layout. One slot that cannot be
        // wrapped fails the whole table.
        if (!cardSlots[index].wrap(streachable, index + 1, onTouch))
            return false;
    }
    // The cards stay covered until a deal arrives.
    setCardEnable(false);
    showChips(me->chips);
    if (textChips)
        textChips->setLocalZOrder(3);
    setText(textWin, "");
    if (textWin)
        textWin->setPosition(visible.width - kBottomTextInset.x, kBottomTextInset.y);
    if (textMinBet)
        textMinBet->setPosition(kBottomTextInset.x, kBottomTextInset.y);
    return true;
}

void SceneVideoPoker::wrapControls(Widget* root) {
    textBetSize = Helper::seekWidgetByName<engine::ui::Text>(root, "text_BetSize");
    textMinBet = Helper::seekWidgetByName<engine::ui::Text>(root, "text_MinBet");
    textChips = Helper::seekWidgetByName<engine::ui::Text>(root, "text_Chips");
    textWin = Helper::seekWidgetByName<engine::ui::Text>(root, "text_Win");
    textJackpot = Helper::seekWidgetByName<engine::ui::Text>(root, "text_jackpot");
    textTips = Helper::seekWidgetByName(root, "text_tips");
    keepOut = Helper::seekWidgetByName(root, "KeepOut_Panel");
    winBarner = Helper::seekWidgetByName(root, "winBarner");
    winTitle = Helper::seekWidgetByName<engine::ui::Text>(root, "winTitle");
    winChips = Helper::seekWidgetByName<engine::ui::Text>(root, "winChips");
    winCenter = Helper::seekWidgetByName<engine::ui::Text>(root, "winCenter");
    // The button callbacks just forward; the handlers themselves check the touch and the round, so
    // a button that is visible at the wrong moment does nothing.
    btnBetSize.wrap(root, "btnBetSize", "",
                    [this](Widget* sender, Widget::TouchEventType type) { OnBtnBetSize(sender, type); });
    btnMaxBet.wrap(root, "btnMaxBet", "",
                   [this](Widget* sender, Widget::TouchEventType type) { OnBtnMaxBet(sender, type); });
    btnDeal.wrap(root, "btnDeal", "", [this](Widget* sender, Widget::TouchEventType type) { OnBtnDeal(sender, type); });
    btnDraw.wrap(root, "btnDraw", "", [this](Widget* sender, Widget::TouchEventType type) { OnBtnDraw(sender, type); });
}

void SceneVideoPoker::preloadSounds() {
    for (const char* sound : kPreloadedSounds)
        engine::AudioEngine::getInstance().preloadEffect(sound);
}

// Builds the effects once, hidden, and finds them again by tag when a result needs them. The
// looped ones start playing here, so showing or hiding them later is a matter of visibility alone.
void SceneVideoPoker::buildEffects() {
    if (Widget* marker = Helper::seekWidgetByName(winBarner, "effect_rewardNumber")) {
        if (Widget* win = addEffect(kWinEffectLayout, winBarner, 0, kWinEffectTag, marker->getPosition()))
            for (const char* animation : kLoopedAnimations)
                win->playLayoutAnimation(animation, true);
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    addEffect(kBigEffectLayout, effectLayer, 10, kBigEffectTag, centre);
    addEffect(kHugeEffectLayout, effectLayer, 10, kHugeEffectTag, centre);
    for (int i = 0; i < 2; ++i) {
        // The markers are numbered from 1, the tags from 0. A missing marker costs its sparkle and
        // nothing else.
        Widget* marker = Helper::seekWidgetByName(streachable, numbered("get_reward%d", i + 1));
        if (!marker)
            continue;
        if (Widget* sparkle =
                addEffect(kSparkleLayout, tableLayer, 4, kRewardSparkleTags[i], Placement::inLayer(marker, tableLayer)))
            sparkle->playLayoutAnimation("Animation0", true);
    }
}

Widget* SceneVideoPoker::addEffect(const char* layout, engine::Node* parent, int z, int tag,
                                   const engine::Vec2& centre) {
    auto effect = engine::ui::LayoutReader::load(layout);
    // Null when the layout cannot be loaded or there is no parent to hold it; callers that go on
    // to play an animation check for this.
    if (!effect || !parent)
        return nullptr;
    // With the anchor in the middle, the position given is the effect's centre.
    effect->setAnchorPoint({0.5f, 0.5f});
    effect->setPosition(centre);
    effect->setVisible(false);
    parent->addChild(effect, z, tag);
    return effect.get();
}

// ---- seats and entering ----

void SceneVideoPoker::initSeats(std::vector<SeatPlace>& seats) {
    appendSeatsAtMarkers(seats, streachable, kSeatMarkers, engine::Vec2(0.5f, 0.5f));
}

void SceneVideoPoker::onEnter() {
    Room::onEnter();
    netHandlers.add(this, kVideoPokerHandlers);
    // Starts at 1 because view 0 is the local player, whose results appear in the banner and not
    // as a badge. A view without a marker stays out of the map, and SetOtherResult then shows no
    // badge for it.
    for (std::size_t i = 1; i < seatViews.size() && i < static_cast<std::size_t>(kSeats); ++i) {
        if (Widget* marker = Helper::seekWidgetByName(streachable, numbered("effect_seat%d", static_cast<int>(i))))
            seatEffectMarkers[seatViews[i]] = marker;
    }
}

// ---- bets and the deal ----

void SceneVideoPoker::setRoomLev(int level) {
    roomLevel = static_cast<std::uint8_t>(level);
    // Fills in maxBet and minBet, so it has to run before the current bet is set to the minimum.
    VideoPokerLogic::GetBetSize(roomLevel, maxBet, minBet);
    currentBet = minBet;
    showBet();
    setText(textMinBet, labelled("vp_min_bet", Utility::forShort(minBet)));
}

void SceneVideoPoker::showBet() { setText(textBetSize, std::to_string(currentBet)); }

void SceneVideoPoker::showChips(std::int64_t chips) { setText(textChips, Utility::forShort(chips)); }

void SceneVideoPoker::OnBtnBetSize(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || round != Round::Idle)
        return;
    // Bets climb in tenths of the maximum and wrap round to one step. With maxBet 1000 and a bet
    // of 100, presses give 200, 300 and so on to 1000, then 100 again.
    const std::uint32_t step = maxBet / 10;
    currentBet = currentBet < maxBet ? currentBet + step : step;
    showBet();
    playSound(kBetSound);
}

void SceneVideoPoker::OnBtnMaxBet(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || round != Round::Idle)
        return;
    currentBet = maxBet;
    showBet();
    playSound(kBetSound);
}

void SceneVideoPoker::OnBtnDeal(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || round != Round::Idle)
        return;
    // The last result is cleared before the chips are checked, so the table is tidied even when
    // the bet cannot be paid.
    hideRewards();
    resetCardPos();
    // The first test also stops a player without chips when the bet is 0. The bet is widened to a
    // signed 64-bit value so that both sides compare as signed numbers.
    if (me->chips <= 0 || me->chips < static_cast<std::int64_t>(currentBet)) {
        MessageWindow::showKey("common_chips_not_enough");
        return;
    }
    msg_c2g_videopoker_player_deal_req request;
    request.set_bets(currentBet);
    Net::instance().send(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ, 0, &request);
    // Leaving Idle blocks the bet and deal buttons, so a second press cannot send another request.
    // It also lets OnG2CDealRes accept the answer.
    round = Round::WaitingForDeal;
}

void SceneVideoPoker::hideRewards() {
    for (int tag : kRewardSparkleTags)
        Helper::setVisible(tableLayer->getChildByTag(tag), false);
    Helper::setVisible(winBarner->getChildByTag(kWinEffectTag), false);
    Helper::setVisible(winBarner, false);
}

void SceneVideoPoker::resetCardPos() {
    // Lowers the cards that raiseWinningCards recorded. Clearing the list afterwards keeps a later
    // deal from lowering them again.
    for (int position : raisedCards)
        cardSlots[position].lower();
    raisedCards.clear();
}

void SceneVideoPoker::OnG2CDealRes(const tagNetPacketHead* head, const msg_g2c_videopoker_player_deal_res* deal) {
    if (round != Round::WaitingForDeal)
        return;
    // A refused deal (the server found too few chips) returns the table to Idle; without
    // this the round would wait for a deal that never comes.
    if (head->code == common::code::kRequestRefused) {
        round = Round::Idle;
        MessageWindow::showKey("common_chips_not_enough");
        return;
    }
    std::array<unsigned char, kCards> cards{};
    // A deal must bring exactly kCards entries, whereas a draw may bring fewer.
    if (!deal || deal->cardsinfo_size() != kCards || !readCards(deal->cardsinfo(), cards))
        return;
    btnDraw.setVisible(true);
    btnDeal.setVisible(false);
    // Empties the previous hand first, so a position without a card does not keep its old one.
    handCards.fill(0);
    for (int p = 0; p < kCards; ++p) {
        if (cards[p] == 0)
            continue;
        handCards[p] = cards[p];
        cardSlots[p].showBack();
        // Each card starts one stagger after its left neighbour: position 0 at once, position 4
        // after four staggers.
        cardSlots[p].flip(p * kCardStagger);
        cardSlots[p].loadPictures(cards[p]);
    }
    setCardEnable(true);
    showChips(me->chips);
    // Needs handCards filled in. The holds are just noted here; they are marked on the slots when
    // the deal's delay has passed.
    findDefaultHolds();
    // The cover is already off the cards, but onTouchCard accepts touches in Holding alone, so
    // this state still keeps them from being held while they turn.
    round = Round::Dealing;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kDealSeconds),
        engine::CallFunc::create([this] {
            Helper::setVisible(textTips, true);
            endFlips(Round::Holding);
            applyDefaultHolds();
        }),
    }));
}

// The panel lies over the cards, hence the inversion: enabling the cards hides it.
void SceneVideoPoker::setCardEnable(bool enabled) { Helper::setVisible(keepOut, !enabled); }

// The shared end of both card animations: a deal goes on to Holding, a draw to WaitingForResult.
void SceneVideoPoker::endFlips(Round next) {
    round = next;
    btnDeal.setEnabled(true);
    btnDraw.setEnabled(true);
}

std::vector<int> SceneVideoPoker::winningPositions(VideoPokerLogic::Type& type) const {
    // GetType is given a copy, so handCards keeps the order of the slots. The positions it reports
    // refer to that copy and cannot be used as slot numbers.
    std::array<unsigned char, kCards> sorted = handCards;
    VideoPokerLogic::Positions positions;
    type = VideoPokerLogic::GetType(sorted.data(), kCards, positions);
    std::vector<int> inCardOrder;
    for (unsigned char position : positions) {
        // Finds the slot by the card's value, which relies on the five cards being different. If
        // the copy has the two kings at 0 and 1 and the hand has them at 1 and 3, the result is 1,
        // 3.
        const auto found = std::find(handCards.begin(), handCards.end(), sorted[position]);
        if (found != handCards.end())
            inCardOrder.push_back(static_cast<int>(found - handCards.begin()));
    }
    std::sort(inCardOrder.begin(), inCardOrder.end());
    return inCardOrder;
}

void SceneVideoPoker::findDefaultHolds() {
    VideoPokerLogic::Type type = VideoPokerLogic::Unknown;
    const std::vector<int> positions = winningPositions(type);
    // A hand of type Single or below suggests no holds, and then no sound is played either.
    if (type <= VideoPokerLogic::Single || positions.empty())
        return;
    defaultHolds.insert(defaultHolds.end(), positions.begin(), positions.end());
    playSound(kSelectSound);
}

void SceneVideoPoker::applyDefaultHolds() {
    for (int position : defaultHolds)
        cardSlots[position].setHeld(true);
    // Without this, the next deal would mark this hand's holds too, since findDefaultHolds
    // appends.
    defaultHolds.clear();
}

// ---- holds and the draw ----

void SceneVideoPoker::onTouchCard(int index, Widget::TouchEventType type) {
    if (!touchEnded(type) || round != Round::Holding)
        return;
    VideoPokerComponent::CardSlot& slot = cardSlots[index];
    slot.showFace();
    // Read before the change, so the sound matches the step being made: a held card is released
    // with the deselect sound.
    const bool held = slot.isHeld();
    playSound(held ? kDeselectSound : kSelectSound);
    slot.setHeld(!held);
}

void SceneVideoPoker::OnBtnDraw(Widget*, Widget::TouchEventType type) {
    // Only while holding: a second press before the answer would ask for a second draw.
    if (!touchEnded(type) || round != Round::Holding)
        return;
    round = Round::WaitingForDraw;
    msg_c2g_videopoker_player_draw_req request;
    // The request lists the cards to replace, not those to keep: with 0 and 2 held it sends 1, 3,
    // 4. With five held cards it goes out with an empty list, as the round still needs the
    // server's answer.
    for (int p = 0; p < kCards; ++p) {
        if (!cardSlots[p].isHeld())
            request.add_indexs(static_cast<std::uint32_t>(p));
    }
    Net::instance().send(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ, 0, &request);
}

void SceneVideoPoker::OnG2CDrawRes(const tagNetPacketHead* head, const msg_g2c_videopoker_player_draw_res* draw) {
    if (round != Round::WaitingForDraw)
        return;
    // A refused draw (the server no longer holds the hand) ends the round here: no result
    // will follow, and the table would wait for one for good.
    if (head->code == common::code::kRequestRefused) {
        round = Round::Idle;
        setCardEnable(false);
        Helper::setVisible(textTips, false);
        btnDraw.setVisible(false);
        btnDeal.setVisible(true);
        MessageWindow::showKey("vp_draw_refused");
        return;
    }
    std::array<unsigned char, kCards> cards{};
    // Fewer than kCards entries are accepted; the positions left out stay 0, which SetCards reads
    // as unchanged.
    if (!draw || draw->cardsinfo_size() > kCards || !readCards(draw->cardsinfo(), cards))
        return;
    SetCards(cards);
    setCardEnable(false);
    Helper::setVisible(textTips, false);
}

void SceneVideoPoker::SetCards(const std::array<unsigned char, kCards>& newCards) {
    int changed = 0;
    for (int p = 0; p < kCards; ++p) {
        VideoPokerComponent::CardSlot& slot = cardSlots[p];
        // No new card, or the same one again: the slot does not turn and just loses its held mark.
        if (newCards[p] == 0 || newCards[p] == handCards[p]) {
            slot.setHeld(false);
            continue;
        }
        handCards[p] = newCards[p];
        slot.showBack();
        // Staggered by the number of changed cards, not by position, so there is no pause for kept
        // ones. New cards at 1, 3 and 4 start after 0, 1 and 2 staggers.
        slot.flip(changed * kCardStagger);
        slot.loadPictures(newCards[p]);
        ++changed;
    }
    round = Round::Drawing;
    btnDeal.setEnabled(true);
    btnDraw.setEnabled(true);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(changed * kCardStagger + kCardStagger),
        engine::CallFunc::create([this] { endFlips(Round::WaitingForResult); }),
    }));
}

// ---- results ----

void SceneVideoPoker::OnG2CPlayerResult(const tagNetPacketHead* head, const msg_g2c_videopoker_player_result& result) {
    const auto money = static_cast<std::int64_t>(result.playermoney());
    // The same message reports every player's result. Those of others are shown at once and do not
    // depend on the local round.
    if (static_cast<std::int32_t>(result.playerid()) != me->uid) {
        SetOtherResult(static_cast<std::int32_t>(result.playerid()), result.resulttype(), money, result.winbets());
        return;
    }
    if (!waitingForOwnResult())
        return;
    // Kept aside instead of shown, because the cards may still be turning. While it is set,
    // waitingForOwnResult refuses a second result.
    pendingResult = PendingResult{result.resulttype(), result.winbets(), money};
    showResultWhenCardsRest();
}

// After the draw request and before a result: a result at any other time is not this round's.
bool SceneVideoPoker::waitingForOwnResult() const {
    const bool afterDraw =
        round == Round::WaitingForDraw || round == Round::Drawing || round == Round::WaitingForResult;
    return afterDraw && !pendingResult;
}

bool SceneVideoPoker::isBigEffectPlaying() const {
    // A big win that is still pending counts as well, so the answer is already true before the
    // effect starts.
    return round == Round::Celebrating || (pendingResult && isBigWin(pendingResult->type));
}

// Repeats a check until the cards have come to rest, then shows the result once. It needs
// pendingResult to be set, since the callback reads it without testing.
void SceneVideoPoker::showResultWhenCardsRest() {
    schedule(
        [this](float) {
            if (cardsTurning())
                return;
            unschedule(kResultCheck);
            // Copied first because reset destroys the stored value. Once it is empty,
            // isBigEffectPlaying depends on the round alone.
            const PendingResult result = *pendingResult;
            pendingResult.reset();
            SetResult(result.type, result.win, result.balance);
            todayWin += result.win;
            showTodayWin();
        },
        kResultCheck);
}

void SceneVideoPoker::SetResult(std::uint32_t type, std::uint32_t win, std::int64_t money) {
    showChips(money);
    handName = text(VideoPokerLogic::typeKey(static_cast<std::int32_t>(type)));
    // Set before the effects are started: playEffect may move the round on to Celebrating, and
    // setting Idle afterwards would undo that.
    round = Round::Idle;
    btnDraw.setVisible(false);
    btnDeal.setVisible(true);
    // A pair can go either way: with a win of 0 it ends here as no reward, with a win above 0 it
    // continues below.
    if (type <= VideoPokerLogic::Pair && win == 0) {
        showNoReward();
        return;
    }
    if (type >= VideoPokerLogic::Pair && type <= VideoPokerLogic::RoyalFlush) {
        // From Pair up the winning cards are raised even when nothing was paid; the banner needs
        // an amount.
        if (win != 0)
            showWin(win);
        raiseWinningCards();
    }
    for (int tag : kRewardSparkleTags)
        Helper::setVisible(tableLayer->getChildByTag(tag), true);
    playResultEffects(type);
}

void SceneVideoPoker::showNoReward() {
    // Shares the banner with showWin. Both set the title, the chips and the centre text, so
    // nothing from the previous result stays visible.
    Helper::setVisible(winBarner, true);
    Helper::setVisible(winTitle, false);
    Helper::setVisible(winChips, false);
    Helper::setVisible(winCenter, true);
    setText(winCenter, text("vp_not_reward"));
    playSound(kNoWinSound);
}

void SceneVideoPoker::showWin(std::uint32_t win) {
    Helper::setVisible(winBarner, true);
    Helper::setVisible(winTitle, true);
    Helper::setVisible(winChips, true);
    setText(winTitle, handName);
    setText(winChips, std::to_string(win));
    Helper::setVisible(winCenter, false);
    Helper::setVisible(winBarner->getChildByTag(kWinEffectTag), true);
    // selfView is assigned when the room info arrives, so it may still be null here.
    if (selfView)
        selfView->updateExp(me->level, me->exp, true);
}

void SceneVideoPoker::raiseWinningCards() {
    // winningPositions needs somewhere to put the type; just the positions are used here.
    VideoPokerLogic::Type type = VideoPokerLogic::Unknown;
    for (int position : winningPositions(type)) {
        cardSlots[position].raise();
        // Remembered so that resetCardPos can lower exactly these cards at the next deal.
        raisedCards.push_back(position);
    }
}

void SceneVideoPoker::playResultEffects(std::uint32_t type) {
    // Tested before isBigWin, which a royal flush also satisfies: with a lower bet it gets the big
    // effect instead. The bet is still the one dealt with, because the bet buttons work in Idle
    // alone.
    if (type == VideoPokerLogic::RoyalFlush && currentBet == maxBet) {
        playEffect(kHugeEffectTag, kHugeAnimations, kHugeLast);
        playSound(kBigPrizeSound);
        playSound(kLargeChipsSound);
        playSound(kSmallChipsSound);
    } else if (isBigWin(type)) {
        playEffect(kBigEffectTag, kBigAnimations, kBigLast);
        playSound(kBigPrizeSound);
    } else if (type >= VideoPokerLogic::ThreeOfAKind && type <= VideoPokerLogic::FullHouse) {
        playSound(kMediumPrizeSound);
    } else if (type == VideoPokerLogic::Pair || type == VideoPokerLogic::TwoPair) {
        playSound(kSmallPrizeSound);
    }
}

void SceneVideoPoker::showTodayWin() { setText(textWin, labelled("vp_today", Utility::forShort(todayWin))); }

// ---- other players, room state and jackpot ----

void SceneVideoPoker::SetOtherResult(std::int32_t uid, std::uint32_t type, std::int64_t money, std::uint32_t win) {
    PlayerView* view = getPlayerViewByUID(uid);
    if (!view)
        return;
    // The chips are updated for losing hands too; the badge below is for a winning one.
    view->updateChips(money);
    if (type <= VideoPokerLogic::Single || win == 0)
        return;
    // One badge exists at a time, whichever seat it belongs to. The pointer is cleared along with
    // the node, so that it does not refer to a removed badge if no new one follows.
    effectLayer->removeChildByTag(kBadgeTag);
    resultBadge = nullptr;
    const auto marker = seatEffectMarkers.find(view);
    if (marker == seatEffectMarkers.end())
        return;
    const std::string letter = badgeLetter(type);
    auto badge = engine::Sprite::createWithSpriteFrameName("Aeard" + letter + "_1.png");
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::RefPtr<engine::SpriteFrame>> animationFrames;
    // Frames are numbered 1 to 4 for each badge size; one that is not in the cache is left out of
    // the animation.
    for (int n = 1; n <= 4; ++n) {
        if (engine::SpriteFrame* frame =
                frames.getSpriteFrameByName("Aeard" + letter + "_" + std::to_string(n) + ".png"))
            animationFrames.emplace_back(frame);
    }
    auto animation = engine::Animation::createWithSpriteFrames(std::move(animationFrames), kBadgeFrameSeconds);
    badge->runAction(engine::Sequence::create({
        engine::Repeat::create(engine::Animate::create(animation), kBadgeLoops),
        engine::CallFunc::create([this] { removeEffect(); }),
    }));
    badge->setPosition(Placement::inLayer(marker->second, effectLayer));
    effectLayer->addChild(badge, kBadgeTag, kBadgeTag);
    resultBadge = badge.get();
}

// Hides the finished badge and leaves it in the layer; the next winning result from another player
// takes it out by its tag.
void SceneVideoPoker::removeEffect() { Helper::setVisible(resultBadge, false); }

void SceneVideoPoker::OnG2CRoomInfo(const tagNetPacketHead* head, const msg_g2c_videopoker_roominfo& info) {
    todayWin += static_cast<std::int64_t>(info.todaywinbet());
    showTodayWin();
    showJackpot(info.curjackpot());
    // The local player's view comes first in seatViews; with no views yet, the gift is skipped.
    selfView = seatViews.empty() ? nullptr : seatViews.front();
    std::int32_t giftId = 0;
    std::int32_t seconds = 0;
    if (selfView && me->getLastGift(giftId, seconds))
        selfView->updateGift(static_cast<unsigned>(giftId), static_cast<unsigned>(seconds));
}

void SceneVideoPoker::OnG2CJackpot(const tagNetPacketHead* head, const msg_g2c_jackpot_change& change) {
    showJackpot(change.jackpot());
}

// With thousands separators, as every chip amount is written.
void SceneVideoPoker::showJackpot(unsigned long long jackpot) {
    setText(textJackpot, Utility::commaDivide(static_cast<std::int64_t>(jackpot)));
}

void SceneVideoPoker::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    Room::onMsgAttrUpdate(head, update);
    const auto uid = static_cast<std::int32_t>(update.playerid());
    // Narrows the update to the local player, seated, and to the chip attribute. The base class
    // has already handled the message in full.
    if (uid != me->uid || !getPlayerViewByUID(uid) || update.attr() != chip)
        return;
    showChips(update.value());
}

// ---- effects ----

void SceneVideoPoker::playEffect(int tag, const std::vector<const char*>& animations, const char* last) {
    // Looks up both the effect and its last animation before changing anything, so an incomplete
    // effect leaves the round in Idle.
    auto* effect = dynamic_cast<Widget*>(effectLayer->getChildByTag(tag));
    engine::ui::LayoutAnimation* ending = effect ? effect->getLayoutAnimation(last) : nullptr;
    // Without its last animation nothing would ever end the effect and free the buttons.
    if (!ending)
        return;
    round = Round::Celebrating;
    effect->setVisible(true);
    for (const char* name : animations)
        effect->playLayoutAnimation(name, false);
    // The list is captured by value because the callback runs after this call has returned. It
    // carries the tag instead of the pointer, so the effect is looked up afresh at the end.
    ending->setEndCallback([this, tag, animations] { endRewardEffect(tag, animations); });
}

void SceneVideoPoker::endRewardEffect(int tag, const std::vector<const char*>& animations) {
    // Done before the lookup, so the round is released even if the effect is gone. A round in
    // another state is left alone.
    if (round == Round::Celebrating)
        round = Round::Idle;
    auto* effect = dynamic_cast<Widget*>(effectLayer->getChildByTag(tag));
    if (!effect)
        return;
    effect->setVisible(false);
    for (const char* name : animations) {
        // The other animations may outlast the one that ended the effect; stopping them keeps them
        // from running on while hidden.
        if (auto* animation = effect->getLayoutAnimation(name))
            animation->stop();
    }
}
