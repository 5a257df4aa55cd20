// Sections: creation · seats and entering · the hand table · game states · seat states and
// menus · room information · a hand's messages · pots · results · the local player's actions.

#include "games/texasholdem/SceneTexasHoldem.h"

#include "PB/message.pb.h"
#include "core/Poker.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "games/texasholdem/TexasHoldemPokerLogic.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PacketBody.h"
#include "room/Flight.h"
#include "room/Placement.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>

using engine::Vec2;
using OperationButton = TexasHoldemComponent::OperationButton;
using PokerCard = TexasHoldemComponent::PokerCard;

namespace {

const NetHandlers::Entry<SceneTexasHoldem> kRoomInfoHandler = {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO,
                                                               "SceneTexasHoldem::onMsgTexasHoldemRoomInfo",
                                                               &SceneTexasHoldem::onMsgTexasHoldemRoomInfo};

// Taken only once the room's state has arrived; adding them again replaces them.
const NetHandlers::Entry<SceneTexasHoldem> kHandHandlers[] = {
    {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN, "SceneTexasHoldem::onMsgTexasHoldemBegin",
     &SceneTexasHoldem::onMsgTexasHoldemBegin},
    {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY, "SceneTexasHoldem::onMsgTexasHoldemCanBetNotify",
     &SceneTexasHoldem::onMsgTexasHoldemCanBetNotify},
    {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_NEXT_CARD, "SceneTexasHoldem::onMsgTexasHoldemNextCard",
     &SceneTexasHoldem::onMsgTexasHoldemNextCard},
    {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET, "SceneTexasHoldem::onMsgTexasHoldemBet",
     &SceneTexasHoldem::onMsgTexasHoldemBet},
    {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_RESULT, "SceneTexasHoldem::onMsgTexasHoldemResult",
     &SceneTexasHoldem::onMsgTexasHoldemResult},
};

// Row n - 1 holds the stakes of room level n: level 3 plays with a big blind of 2000 and a stack
// of 50000. In each row the stack is 25 big blinds.
struct LevelStakes {
    std::int64_t bigBlind;
    std::int64_t tableStack;
};
constexpr LevelStakes kLevels[] = {{20, 500}, {200, 5000}, {2000, 50000}, {20000, 500000}, {200000, 5000000}};

// The dealer button's light points at the table from each view.
constexpr float kLightAngles[SceneTexasHoldem::kSeats] = {0, -35, -145, 180, 145, 35};

constexpr Flight::Times kDealFlight{0, SceneTexasHoldem::kDealCardSeconds, 0, 0};
constexpr Flight::Times kShareFlight{0, SceneTexasHoldem::kShareFlightSeconds, 0, 0};

constexpr float kHoleCardScale = 0.4f;
constexpr float kOwnHoleCardScale = 0.55f;
constexpr float kHoleCardOffset = 8;
constexpr float kOwnHoleCardOffset = 15;
constexpr float kHoleCardTilt = 15;
constexpr Vec2 kSeatMarkOffset{-20, 0};
constexpr Vec2 kSeatLabelOffset{-5, 0};
constexpr Vec2 kRoundLabelOffset{10, 0};
constexpr float kSeatLabelSize = 15;
constexpr float kRoundLabelSize = 18;
constexpr float kInfoLabelSize = 20;
constexpr float kHeadlineSize = 50;
constexpr engine::Color4B kHeadlineColor{255, 214, 64, 255};
constexpr float kShareLabelSize = 20;
constexpr float kDealFromRight = 200;
constexpr const char* kPlaceholder = "999";
constexpr const char* kWin = "WIN";
constexpr const char* kFont = TexasHoldemComponent::kFont;

// z in the table layer: the table under the cards, the menus on top.
constexpr int kTableZ = 2;
constexpr int kCardZ = 3;
constexpr int kMarkZ = 4;
constexpr int kFlyingCardZ = 5;
constexpr int kMenuZ = 6;

std::string text(const char* key) { return Strings::instance().val(key); }
std::string chips(std::int64_t amount) { return Utility::forShort(amount); }

engine::RefPtr<engine::Label> leftLabel(float size) {
    auto label = engine::Label::createWithSystemFont(kPlaceholder, kFont, size);
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setAnchorPoint({0, 0.5f});
    return label;
}

// Reduces the server's player states to those setPlayerState can draw. A player whose result is
// being shown counts as Waiting, so their cards stay in view, and an unknown value counts as
// NotInHand.
SceneTexasHoldem::PlayerState fromServer(int state) {
    switch (state) {
    case E_TEXASHOLDEM_PLAYER_STATE_WAITING:
    case E_TEXASHOLDEM_PLAYER_STATE_SHOW_RESULT: return SceneTexasHoldem::Waiting;
    case E_TEXASHOLDEM_PLAYER_STATE_SELECT: return SceneTexasHoldem::Acting;
    case E_TEXASHOLDEM_PLAYER_STATE_ALLIN: return SceneTexasHoldem::AllIn;
    case E_TEXASHOLDEM_PLAYER_STATE_DISCARD: return SceneTexasHoldem::Folded;
    default: return SceneTexasHoldem::NotInHand;
    }
}

bool isJoker(unsigned char card) { return card == Poker::SmallJoker || card == Poker::BigJoker; }

// Puts a card back as it was before dealing. The card nodes are reused from hand to hand, so a
// face or a fold's grey left on one would turn up in the next hand.
void hideCard(PokerCard* card, const TexasHoldemComponent::PokerCardsFactory& factory) {
    card->setFaceUp(false);
    factory.setCardUnKnown(card);
    card->setVisible(false);
    card->setGray(false);
}

} // namespace

// ---- creation ----

bool SceneTexasHoldem::levelStakes(int level, std::int64_t& big, std::int64_t& stack) {
    // Levels count from 1. For an unknown level the two outputs are left untouched, init fails and
    // create returns null.
    if (level < 1 || level > static_cast<int>(std::size(kLevels)))
        return false;
    big = kLevels[level - 1].bigBlind;
    stack = kLevels[level - 1].tableStack;
    return true;
}

engine::RefPtr<SceneTexasHoldem> SceneTexasHoldem::create() {
    engine::RefPtr<SceneTexasHoldem> scene(new SceneTexasHoldem());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneTexasHoldem::init() {
    if (!Room::init() || !levelStakes(me->roomLevel, bigBlind, tableStack))
        return false;
    visibleSize = engine::Director::getInstance().getVisibleSize();
    handTable.clear();
    // The local player starts with a full table stack, so that buildLabels has a record to show
    // before the server reports anything. Later messages overwrite it.
    handTable[me->seatId].chips = tableStack;
    gameInfo = GameInfo();
    cardsFactory = std::make_unique<TexasHoldemComponent::PokerCardsFactory>();
    addTableBackground(kTableBackground);
    // The layout has to be loaded before the build steps, since they place their parts through
    // markerPoint, which searches it.
    if (!loadTable())
        return false;
    buildSeatParts();
    buildDealerButton();
    buildRoundMarks();
    buildCommunityCards();
    buildLabels();
    buildMenus();
    return true;
}

// The layout holds the table picture and a marker for every place; wider screens centre it.
bool SceneTexasHoldem::loadTable() {
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (!layout)
        return false;
    layout->setPosition((visibleSize.width - layout->getContentSize().width) / 2, 0);
    tableLayer->addChild(layout, kTableZ);
    table = layout.get();
    return true;
}

// Where marker `pattern` % index shows in `layer`.
Vec2 SceneTexasHoldem::markerPoint(const char* pattern, int index, engine::Node* layer) const {
    // Patterns without a %d, such as "pots", ignore the index. A marker that isn't found gives the
    // point (0, 0), so a misspelt name puts its part at the layer's origin.
    char name[32];
    std::snprintf(name, sizeof name, pattern, index);
    engine::Node* marker = engine::ui::Helper::seekWidgetByName(table, name);
    return marker ? Placement::inLayer(marker, layer) : Vec2();
}

// Builds the hole cards and bet mark of each place round the table. Parts are indexed by view, not
// by seat: view 0 is the local player and the others follow in seat order, so for a player in seat
// 4, seat 1 is view (1 - 4) mod 6 = 3. The nodes are built once and then shown or hidden as hands
// go by.
void SceneTexasHoldem::buildSeatParts() {
    for (int view = 0; view < kSeats; ++view) {
        SeatParts& parts = seatParts[view];
        const Vec2 centre = markerPoint("holeCards_%d", view, tableLayer);
        const float offset = view == 0 ? kOwnHoleCardOffset : kHoleCardOffset;
        const float scale = view == 0 ? kOwnHoleCardScale : kHoleCardScale;
        for (int i = 0; i < 2; ++i) {
            auto card = cardsFactory->getUnKnownCard();
            card->setPosition(centre + Vec2(i == 0 ? -offset : offset, 0));
            card->setRotation(i == 0 ? -kHoleCardTilt : kHoleCardTilt);
            card->setScale(scale);
            card->setVisible(false);
            card->setName("HoleCard_" + std::to_string(view) + "_" + std::to_string(i));
            tableLayer->addChild(card, kCardZ);
            parts.cards[i] = card.get();
        }
        const Vec2 bet = markerPoint("bet_%d", view, tableLayer);
        parts.bet = addBetMark(bet + kSeatMarkOffset, bet + kSeatLabelOffset, kSeatLabelSize,
                               "SeatBet_" + std::to_string(view));
    }
}

SceneTexasHoldem::MarkParts SceneTexasHoldem::addBetMark(const Vec2& markAt, const Vec2& labelAt, float labelSize,
                                                         const std::string& labelName) {
    auto mark = engine::Sprite::create(kMarkBetPicture);
    mark->setPosition(markAt);
    mark->setVisible(false);
    auto label = leftLabel(labelSize);
    label->setPosition(labelAt);
    label->setVisible(false);
    label->setName(labelName);
    tableLayer->addChild(mark, kMarkZ);
    tableLayer->addChild(label, kMarkZ);
    return {mark.get(), label.get()};
}

// An empty bet mark, hidden, ready for the next bet.
void SceneTexasHoldem::clearMark(const MarkParts& parts) {
    // An all-in may have changed the picture, so it is put back here. The label is emptied rather
    // than hidden; setPlayerBet or showOwnRoundBet shows it again with an amount.
    parts.mark->setTexture(kMarkBetPicture);
    parts.mark->setVisible(false);
    parts.label->setString("");
}

void SceneTexasHoldem::buildDealerButton() {
    auto button = engine::Sprite::create(kDealerPicture);
    auto light = engine::Sprite::create(kLightPicture);
    light->setName("DealerLight");
    light->setAnchorPoint({0.5f, 0.1f});
    const engine::Size size = button->getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    button->addChild(light, -1);
    button->setVisible(false);
    button->setName("DealerButton");
    tableLayer->addChild(button, kMarkZ);
    dealerButton = button.get();
}

// Round marks are the local player's own record of the hand, one for each betting round and
// indexed by gameInfo.betRound. The pots row is built here too and starts empty.
void SceneTexasHoldem::buildRoundMarks() {
    for (int round = 0; round < kBetRounds; ++round) {
        const Vec2 at = markerPoint("roundMark_%d", round, tableLayer);
        roundMarks[round] =
            addBetMark(at, at + kRoundLabelOffset, kRoundLabelSize, "RoundBet_" + std::to_string(round));
    }
    auto row = TexasHoldemComponent::Pots::create();
    row->setPosition(markerPoint("pots", 0, tableLayer));
    row->setName("Pots");
    row->clearAll();
    tableLayer->addChild(row, kMarkZ);
    pots = row.get();
}

// Sprite i stands for gameInfo.communityCards[i] throughout a hand; both showCommunityCardsFaceUp
// and onMsgTexasHoldemNextCard count on that order.
void SceneTexasHoldem::buildCommunityCards() {
    for (int i = 0; i < kCommunityCards; ++i) {
        auto card = cardsFactory->getUnKnownCard();
        card->setPosition(markerPoint("communityCard_%d", i, tableLayer));
        card->setVisible(false);
        card->setName("CommunityCard_" + std::to_string(i));
        tableLayer->addChild(card, kCardZ);
        communityCards[i] = card.get();
    }
}

void SceneTexasHoldem::buildLabels() {
    auto own = engine::Label::createWithSystemFont("", kFont, kInfoLabelSize);
    own->setPosition(markerPoint("ownChips", 0, tableLayer));
    own->setName("OwnChips");
    tableLayer->addChild(own, kMarkZ);
    ownChipsLabel = own.get();
    showOwnChips();

    auto blinds = engine::Label::createWithSystemFont(text("th_blind") + " $" + chips(bigBlind), kFont, kInfoLabelSize);
    blinds->setAnchorPoint({0, 0.5f});
    blinds->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    blinds->setPosition(markerPoint("blinds", 0, tableLayer));
    blinds->setName("Blinds");
    tableLayer->addChild(blinds, kMarkZ);
    blindLabel = blinds.get();
}

// The action buttons and the pre-selection boxes share three places, which works because showMenu
// shows one set at most. The action buttons are built without titles or callbacks;
// updateAndShowOperationMenu fills these in on the player's turn.
void SceneTexasHoldem::buildMenus() {
    auto slider = TexasHoldemComponent::RaiseSlider::create();
    slider->setPosition(markerPoint("raiseSlider", 0, effectLayer));
    slider->setVisible(false);
    slider->setName("RaiseSlider");
    effectLayer->addChild(slider);
    raiseSlider = slider.get();

    static constexpr const char* kActionPictures[] = {"GUI/TexasHoldem/btnBlue.png", "GUI/TexasHoldem/btnBlue.png",
                                                      "GUI/TexasHoldem/btnGreen.png"};
    static constexpr const char* kActionNames[] = {"BtnFold", "BtnCall", "BtnRaise"};
    static constexpr const char* kPreSelectKeys[] = {"th_check_or_fold", "th_auto_check", "th_call_any"};
    static constexpr const char* kPreSelectNames[] = {"BoxCheckOrFold", "BoxAutoCheck", "BoxCallAny"};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = markerPoint("action_%d", i, tableLayer);
        auto action = OperationButton::create(kActionPictures[i], "", nullptr, OperationButton::Action);
        action->setPosition(at);
        action->setVisible(false);
        action->setName(kActionNames[i]);
        tableLayer->addChild(action, kMenuZ);
        actionButtons[i] = action.get();
        // The box passes on its index, which onBtnPreOp turns into a PreOpType by adding 1, so the
        // order of the boxes has to follow that enum.
        auto box = OperationButton::create(
            "GUI/TexasHoldem/btnBrown.png", text(kPreSelectKeys[i]),
            [this, i](OperationButton* pressed) { onBtnPreOp(pressed, i); }, OperationButton::PreSelect);
        box->setPosition(at);
        box->setVisible(false);
        box->setName(kPreSelectNames[i]);
        tableLayer->addChild(box, kMenuZ);
        preSelectBoxes[i] = box.get();
    }
}

// ---- seats and entering ----

void SceneTexasHoldem::initSeats(std::vector<SeatPlace>& seats) {
    appendSeatsAtMarkers(seats, table, {"seat_0", "seat_1", "seat_2", "seat_3", "seat_4", "seat_5"}, Vec2(0.5f, 0.5f));
}

// The hand's own messages wait for the room's state; Room removes them all on leaving.
void SceneTexasHoldem::onEnter() {
    Room::onEnter();
    netHandlers.add(this, kRoomInfoHandler);
}

// The base class handles the join first, and only then is the view looked up. The newcomer shows 0
// chips because they have no record in the hand table until a room or begin message gives them
// one.
void SceneTexasHoldem::onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) {
    Room::onMsgPlayerJoin(head, join);
    if (PlayerView* view = getPlayerViewBySeat(join.seat()))
        view->updateChips(0);
}

void SceneTexasHoldem::onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) {
    // The hand is tidied before the base handler runs, while the uid still leads to a seat.
    const int seat = getSeatByUID(leave.uid());
    if (seat >= 0 && seated(seat)) {
        const auto found = handTable.find(seat);
        // Money bet this round stays in play after its owner has gone: it is kept in leaveBets
        // until generateOrUpdatePots moves it to the pots.
        if (found != handTable.end() && found->second.roundBets > 0)
            gameInfo.leaveBets.push_back(found->second.roundBets);
        if (found != handTable.end())
            handTable.erase(found);
        SeatParts& parts = seatParts[getInfoLocBySeat(seat)];
        for (PokerCard* card : parts.cards)
            hideCard(card, *cardsFactory);
        clearMark(parts.bet);
    }
    Room::onMsgPlayerLeave(head, leave);
}

// ---- the hand table ----

int SceneTexasHoldem::getInfoLocBySeat(int seat) const { return ((seat - me->seatId) % kSeats + kSeats) % kSeats; }

// Null means the seat has no part in the current hand. The pointer aims into the map, so it stays
// good while other seats are added, but not past an erase of this seat or a reset.
SceneTexasHoldem::GamePlayInfo* SceneTexasHoldem::record(int seat) {
    const auto found = handTable.find(seat);
    return found == handTable.end() ? nullptr : &found->second;
}

// By the player table itself, which holds every seated player and bot.
bool SceneTexasHoldem::seated(int seat) const {
    PlayerInfo info;
    return getPlayerInfoBySeat(seat, info);
}

bool SceneTexasHoldem::isMe(int seat) const { return seat == me->seatId; }

SceneTexasHoldem::GamePlayInfo* SceneTexasHoldem::ownRecord() { return record(me->seatId); }

void SceneTexasHoldem::showSeatChips(int seat) {
    const GamePlayInfo* info = record(seat);
    PlayerView* view = getPlayerViewBySeat(seat);
    if (!info || !view)
        return;
    view->updateChips(info->chips);
    if (isMe(seat))
        showOwnChips();
}

void SceneTexasHoldem::showOwnChips() {
    const GamePlayInfo* own = ownRecord();
    ownChipsLabel->setString("$" + chips(own ? own->chips : 0));
}

// The local player's mark for the current betting round, with what they bet in it.
void SceneTexasHoldem::showOwnRoundBet(bool allIn) {
    // The amount is this round's bets, whereas the seat marks show the total for the hand. A
    // round's mark isn't cleared when the round ends, so earlier bets stay listed until reset.
    const GamePlayInfo* own = ownRecord();
    if (!own || gameInfo.betRound < 0 || gameInfo.betRound >= kBetRounds)
        return;
    const MarkParts& parts = roundMarks[gameInfo.betRound];
    if (allIn)
        parts.mark->setTexture(kMarkAllInPicture);
    parts.mark->setVisible(true);
    parts.label->setString(chips(own->roundBets));
    parts.label->setVisible(true);
}

void SceneTexasHoldem::placeDealerButton() {
    if (gameInfo.dealerSeat < 0 || gameInfo.dealerSeat >= kSeats)
        return;
    const int view = getInfoLocBySeat(gameInfo.dealerSeat);
    dealerButton->setPosition(markerPoint("dealer_%d", view, tableLayer));
    if (engine::Node* light = dealerButton->getChildByName("DealerLight"))
        light->setRotation(kLightAngles[view]);
    dealerButton->setVisible(true);
}

// Draws the table in one go, without the turning animation, for a player who arrives while a hand
// is running. With three known cards, sprites 3 and 4 are hidden.
void SceneTexasHoldem::showCommunityCardsFaceUp() {
    for (int i = 0; i < kCommunityCards; ++i) {
        PokerCard* card = communityCards[i];
        if (i >= static_cast<int>(gameInfo.communityCards.size())) {
            hideCard(card, *cardsFactory);
            continue;
        }
        cardsFactory->setCard(card, gameInfo.communityCards[i]);
        card->setFaceUp(true);
        card->setVisible(true);
    }
}

// ---- game states ----

void SceneTexasHoldem::enterState(GameState state) {
    // Every branch stores the new state before it touches the seats, because setPlayerState and
    // generateOrUpdatePots read it to decide what to do.
    switch (state) {
    case NoGame: gameInfo.gameState = NoGame; return;
    case DealHoleCards: enterDealHoleCards(); return;
    case PlayersOp:
        gameInfo.gameState = PlayersOp;
        updateAllPlayersState();
        return;
    case DealCommunityCards: enterDealCommunityCards(); return;
    case ShowResult: enterShowResult(); return;
    }
}

// Shows the posted blinds and starts the deal. Waiting players' cards stay hidden in this state,
// so they appear one by one as the flights land. For a player who arrives during a hand dealCount
// is at its end already, and then no flights are sent.
void SceneTexasHoldem::enterDealHoleCards() {
    gameInfo.gameState = DealHoleCards;
    for (const auto& [seat, info] : handTable)
        showSeatChips(seat);
    placeDealerButton();
    for (const auto& [seat, amount] :
         {std::pair{gameInfo.smallBlindSeat, getSmallBlind()}, std::pair{gameInfo.bigBlindSeat, bigBlind}}) {
        if (const GamePlayInfo* info = record(seat))
            setPlayerBet(seat, amount, info->chips == 0);
    }
    // The local player's cards get their faces while still hidden, so the landing flight reveals
    // them face up.
    if (gameInfo.holeCards.size() == 2) {
        for (int i = 0; i < 2; ++i) {
            PokerCard* card = seatParts[0].cards[i];
            cardsFactory->setCard(card, gameInfo.holeCards[i]);
            card->setFaceUp(true);
        }
    }
    updateAllPlayersState();
    dealHoleCards();
}

void SceneTexasHoldem::returnActingToWaiting() {
    for (auto& [seat, info] : handTable)
        if (info.state == Acting)
            info.state = Waiting;
}

void SceneTexasHoldem::enterDealCommunityCards() {
    gameInfo.gameState = DealCommunityCards;
    // The betting round follows from the cards on the table: three make it 1, four 2 and five 3.
    // It moves on before the next bets arrive, so they are shown at the next round mark.
    switch (gameInfo.communityCards.size()) {
    case 3: gameInfo.betRound = 1; break;
    case 4: gameInfo.betRound = 2; break;
    case 5: gameInfo.betRound = 3; break;
    default: break;
    }
    returnActingToWaiting();
    updateAllPlayersState();
    generateOrUpdatePots();
}

// The last round's bets are moved into the pots here, before onMsgTexasHoldemResult divides them
// among the winners.
void SceneTexasHoldem::enterShowResult() {
    gameInfo.gameState = ShowResult;
    returnActingToWaiting();
    updateAllPlayersState();
    generateOrUpdatePots();
}

// ---- seat states and menus ----

void SceneTexasHoldem::setPlayerState(int seat, PlayerState state) {
    // Draws a state without storing it: the record's own state has to be set by the caller. For
    // the local player it goes on to the menus, and on their turn that can send a bet at once.
    if (!seated(seat))
        return;
    PlayerView* view = getPlayerViewBySeat(seat);
    SeatParts& parts = seatParts[getInfoLocBySeat(seat)];
    const auto showCards = [&parts](bool shown) {
        for (PokerCard* card : parts.cards)
            card->setVisible(shown);
    };
    switch (state) {
    case NotInHand:
        if (view)
            view->showShareName();
        showCards(false);
        parts.bet.mark->setVisible(false);
        parts.bet.label->setVisible(false);
        break;
    case Waiting:
        if (view)
            view->showShareName();
        // While the hole cards are being dealt, a waiting player's cards appear through the
        // flights instead. The comparison relies on the order in which GameState declares its
        // values.
        if (gameInfo.gameState > DealHoleCards)
            showCards(true);
        break;
    case Acting:
        if (view)
            view->showShareTimer(kTurnSeconds, nullptr);
        showCards(true);
        break;
    case AllIn:
        if (view)
            view->showShareName();
        showCards(true);
        for (PokerCard* card : parts.cards)
            card->setGray(false);
        parts.bet.mark->setTexture(kMarkAllInPicture);
        parts.bet.mark->setVisible(true);
        parts.bet.label->setVisible(true);
        break;
    case Folded:
        if (view)
            view->showShareName();
        showCards(true);
        for (PokerCard* card : parts.cards)
            card->setGray(true);
        break;
    }
    if (isMe(seat))
        doAdditionalUpdatesInMyState(state);
}

void SceneTexasHoldem::doAdditionalUpdatesInMyState(PlayerState state) {
    if (state == Acting) {
        // A ticked box decides the turn through autoOperate. It isn't unticked by this, so it
        // applies to later turns of the same hand too, until the player unticks it or reset clears
        // it.
        if (gameInfo.preOp != NoPreOp)
            autoOperate(gameInfo.preOp);
        else
            updateAndShowOperationMenu();
        return;
    }
    // Boxes are offered while others may still bet. A player who is all in, has folded or isn't in
    // the hand gets no menu.
    const bool waitingForTurn =
        state == Waiting && (gameInfo.gameState == PlayersOp || gameInfo.gameState == DealCommunityCards);
    showMenu(waitingForTurn ? ShowPreSelects : HideMenus);
    raiseSlider->setVisible(false);
}

void SceneTexasHoldem::updateAllPlayersState() {
    for (const auto& [seat, info] : handTable)
        setPlayerState(seat, info.state);
}

void SceneTexasHoldem::setPlayerBet(int seat, std::int64_t amount, bool allIn) {
    if (!seated(seat))
        return;
    const MarkParts& parts = seatParts[getInfoLocBySeat(seat)].bet;
    if (amount <= 0) {
        parts.mark->setVisible(false);
        parts.label->setVisible(false);
        return;
    }
    parts.mark->setTexture(kMarkBetPicture);
    parts.mark->setVisible(true);
    parts.label->setString(chips(amount));
    parts.label->setVisible(true);
    // Has to come last, because the AllIn state swaps the picture set above.
    if (allIn)
        setPlayerState(seat, AllIn);
}

void SceneTexasHoldem::showMenu(MenuShow show) {
    for (OperationButton* button : actionButtons)
        button->setVisible(show == ShowActions);
    for (OperationButton* box : preSelectBoxes)
        box->setVisible(show == ShowPreSelects);
}

void SceneTexasHoldem::resetMenu() {
    gameInfo.preOp = NoPreOp;
    for (OperationButton* box : preSelectBoxes) {
        box->setChecked(false);
        box->setVisible(false);
        box->setEnabled(true);
    }
    // Raising is switched off when a call would take all the chips, so the buttons are enabled
    // again for the next hand.
    for (OperationButton* button : actionButtons) {
        button->setVisible(false);
        button->setEnabled(true);
    }
}

// Wipes the table for the next hand; begin messages and the end of a winner's headline both lead
// here. Records and gameInfo go last, after the steps that write to them, so whatever those steps
// left behind is dropped too. The own-chips label isn't redrawn and keeps its last amount.
void SceneTexasHoldem::reset() {
    for (SeatParts& parts : seatParts) {
        for (PokerCard* card : parts.cards)
            hideCard(card, *cardsFactory);
        clearMark(parts.bet);
    }
    for (const MarkParts& parts : roundMarks)
        clearMark(parts);
    for (PokerCard* card : communityCards)
        hideCard(card, *cardsFactory);
    pots->clearAll();
    for (int seat = 0; seat < kSeats; ++seat)
        setPlayerState(seat, NotInHand);
    dealerButton->setVisible(false);
    enterState(NoGame);
    resetMenu();
    raiseSlider->setVisible(false);
    handTable.clear();
    gameInfo = GameInfo();
}

// ---- room information ----

void SceneTexasHoldem::onMsgTexasHoldemRoomInfo(const tagNetPacketHead* head) {
    // Rebuilds the table from the server's snapshot, which may come in the middle of a hand. Seats
    // are filled first, then shared facts such as blinds, cards and pots, and the state is entered
    // after these because entering it draws from them.
    msg_g2c_texasholdem_room_info info;
    if (!parseBody(head, info))
        return;
    for (const auto& player : info.playerbetinfos()) {
        const int seat = static_cast<int>(player.seatid());
        if (!seated(seat) || !getPlayerViewBySeat(seat))
            continue;
        GamePlayInfo& entry = handTable[seat];
        entry = GamePlayInfo();
        entry.chips = static_cast<std::int64_t>(player.inputbets());
        entry.totalBets = static_cast<std::int64_t>(player.totalbets());
        entry.roundBets = static_cast<std::int64_t>(player.curroundbets());
        showSeatChips(seat);
        setPlayerBet(seat, entry.totalBets, player.playerstate() == E_TEXASHOLDEM_PLAYER_STATE_ALLIN);
        gameInfo.highestBet = std::max(gameInfo.highestBet, entry.totalBets);
        handTable[seat].state = fromServer(player.playerstate());
    }
    leaveState();
    if (info.state() != E_TEXASHOLDEM_STATE_WAITBEGIN) {
        // Marks the deal as finished. Otherwise entering DealHoleCards below would send cards
        // flying for a hand already dealt.
        gameInfo.dealCount = kDealSteps;
        gameInfo.highestBet = 0;
        for (const auto& [seat, entry] : handTable)
            gameInfo.highestBet = std::max(gameInfo.highestBet, entry.totalBets);
        if (info.dealerseatid() < kSeats) {
            gameInfo.dealerSeat = static_cast<int>(info.dealerseatid());
            placeDealerButton();
        }
        if (info.smallblindsid() < kSeats)
            gameInfo.smallBlindSeat = static_cast<int>(info.smallblindsid());
        if (info.bigblindsid() < kSeats)
            gameInfo.bigBlindSeat = static_cast<int>(info.bigblindsid());
        // More than five cards are ignored as a whole, while a single invalid one is skipped. The
        // betting round below is taken from the number that remains.
        if (info.publiccards_size() <= kCommunityCards) {
            gameInfo.communityCards.clear();
            for (std::uint32_t card : info.publiccards())
                if (card <= 0xFF && Poker::valid(static_cast<unsigned char>(card)))
                    gameInfo.communityCards.push_back(static_cast<unsigned char>(card));
            showCommunityCardsFaceUp();
        }
        gameInfo.pots.clear();
        if (info.betspools_size() >= 1 && info.betspools_size() <= kSeats)
            for (const auto& pool : info.betspools())
                gameInfo.pots.push_back(static_cast<std::int64_t>(pool.bets()));
        pots->updateWithChips(gameInfo.pots);
        // Bets left this round by players who have gone; the next pot update needs them.
        gameInfo.leaveBets.clear();
        for (std::uint64_t bet : info.currndleavepbets())
            gameInfo.leaveBets.push_back(static_cast<std::int64_t>(bet));
    }
    switch (info.state()) {
    case E_TEXASHOLDEM_STATE_BETTING: {
        switch (gameInfo.communityCards.size()) {
        case 0: gameInfo.betRound = 0; break;
        case 3: gameInfo.betRound = 1; break;
        case 4: gameInfo.betRound = 2; break;
        case 5: gameInfo.betRound = 3; break;
        default: break;
        }
        // With someone acting, betting is under way. Otherwise the hand is between turns, and the
        // state is the deal that came last: the hole cards while no community cards are out, the
        // community cards after that.
        const bool someoneActing = std::any_of(handTable.begin(), handTable.end(),
                                               [](const auto& entry) { return entry.second.state == Acting; });
        if (someoneActing)
            enterState(PlayersOp);
        else
            enterState(gameInfo.communityCards.empty() ? DealHoleCards : DealCommunityCards);
        break;
    }
    case E_TEXASHOLDEM_STATE_HANDLE_RESULT: enterState(ShowResult); break;
    default: enterState(NoGame); break;
    }
    netHandlers.add(this, kHandHandlers);
}

// ---- a hand's messages ----

void SceneTexasHoldem::onMsgTexasHoldemBegin(const tagNetPacketHead* head) {
    msg_g2c_texasholdem_begin begin;
    if (!parseBody(head, begin))
        return;
    // The previous hand may still be on show, since its headlines need not have ended; reset drops
    // it. betRound is set afterwards, because reset replaces gameInfo.
    reset();
    gameInfo.betRound = 0;
    for (const auto& input : begin.pupdateinputinfos()) {
        const int seat = static_cast<int>(input.seatid());
        if (!seated(seat))
            continue;
        GamePlayInfo& entry = handTable[seat];
        entry = GamePlayInfo();
        entry.chips = static_cast<std::int64_t>(input.bets());
        entry.state = Waiting;
    }
    if (begin.dealerseatid() < kSeats)
        gameInfo.dealerSeat = static_cast<int>(begin.dealerseatid());
    // Takes the blind from the seat's chips, never below 0, and counts it as a bet of both the
    // round and the hand. With 500 chips and a blind of 20, 480 are left; with exactly 20 the
    // player is all in before any cards are out.
    const auto postBlind = [this](std::uint32_t seat, std::int64_t blind, int& blindSeat) {
        if (seat >= kSeats)
            return;
        blindSeat = static_cast<int>(seat);
        GamePlayInfo* entry = record(blindSeat);
        if (!entry)
            return;
        entry->chips = std::max<std::int64_t>(entry->chips - blind, 0);
        entry->totalBets = entry->roundBets = blind;
        if (entry->chips == 0)
            entry->state = AllIn;
    };
    postBlind(begin.smallblindsid(), getSmallBlind(), gameInfo.smallBlindSeat);
    postBlind(begin.bigblindsid(), bigBlind, gameInfo.bigBlindSeat);
    for (int seat : {gameInfo.smallBlindSeat, gameInfo.bigBlindSeat}) {
        showSeatChips(seat);
        const GamePlayInfo* own = ownRecord();
        if (isMe(seat) && own)
            showOwnRoundBet(own->chips == 0);
    }
    // The big blind is the amount to match from the start, so the small blind still owes the
    // difference.
    gameInfo.highestBet = bigBlind;
    // With any other number of cards, holeCards stays empty and the local player's cards keep
    // their backs.
    if (begin.cards_size() == 2)
        for (std::uint32_t card : begin.cards())
            gameInfo.holeCards.push_back(static_cast<unsigned char>(card));
    leaveState();
    enterState(DealHoleCards);
}

// Sends one card at a time; each landing calls this again for the next step. Successive steps go
// to the next lower seat, from 0 on to 5, with the first kSeats steps giving first cards and the
// later ones second cards. An empty seat uses up its step without a flight. A change of game state
// ends the loop, so a late landing starts no further card.
void SceneTexasHoldem::dealHoleCards() {
    while (gameInfo.gameState == DealHoleCards && gameInfo.dealCount < kDealSteps) {
        const int step = gameInfo.dealCount;
        const int seat = ((gameInfo.smallBlindSeat - step + kDealSteps) % kSeats + kSeats) % kSeats;
        const GamePlayInfo* info = record(seat);
        if (!seated(seat) || !info || info->state == NotInHand) {
            ++gameInfo.dealCount;
            continue;
        }
        dealHoleCardToPlayer(seat, seatParts[getInfoLocBySeat(seat)].cards[step < kSeats ? 0 : 1]);
        return;
    }
}

// The flying card is a throwaway copy that starts off the right edge of the screen. The real card
// at the seat stays where it is and is made visible on landing.
void SceneTexasHoldem::dealHoleCardToPlayer(int seat, PokerCard* target) {
    auto card = cardsFactory->getUnKnownCard();
    card->setPosition(visibleSize.width + kDealFromRight, visibleSize.height / 2);
    card->setScale(kOwnHoleCardScale);
    tableLayer->addChild(card, kFlyingCardZ);
    Flight::send(card.get(), tableLayer->convertToWorldSpace(target->getPosition()), kDealFlight,
                 [this, target](engine::Node* flown) {
                     flown->removeFromParent();
                     target->setVisible(true);
                     // Counting the step before dealing on is what moves the deal to the next
                     // seat; the other order would repeat the same card.
                     ++gameInfo.dealCount;
                     dealHoleCards();
                 });
}

void SceneTexasHoldem::onMsgTexasHoldemCanBetNotify(const tagNetPacketHead* head) {
    msg_g2c_texasholdem_canbet_notify notify;
    if (!parseBody(head, notify))
        return;
    const int seat = static_cast<int>(notify.seatid());
    if (!seated(seat))
        return;
    // The state is entered before the seat is marked as acting. The other way round,
    // updateAllPlayersState and the call below would both draw the turn, and a ticked box would
    // send two bets.
    if (gameInfo.gameState != PlayersOp) {
        leaveState();
        enterState(PlayersOp);
    }
    if (GamePlayInfo* acting = record(seat)) {
        acting->state = Acting;
        setPlayerState(seat, Acting);
    }
    // Just one seat may act. A player whose turn ended without a bet message is still marked
    // Acting and is put back to Waiting here.
    std::vector<int> waiting;
    for (auto& [other, info] : handTable) {
        if (other != seat && info.state == Acting) {
            info.state = Waiting;
            waiting.push_back(other);
        }
    }
    for (int other : waiting)
        setPlayerState(other, Waiting);
}

void SceneTexasHoldem::onMsgTexasHoldemBet(const tagNetPacketHead* head) {
    msg_g2c_texasholdem_bet bet;
    if (!parseBody(head, bet))
        return;
    const int seat = static_cast<int>(bet.seatid());
    GamePlayInfo* info = record(seat);
    if (!seated(seat) || !info)
        return;
    // The amount is what the player adds now, not a total. Unless the player folds, a message
    // without one counts as a check.
    const auto bets = static_cast<std::int64_t>(bet.has_bets() ? bet.bets() : 0);
    if (bet.isdiscard() != 0) {
        // The bets stay in the record, because a folded player's money still goes to the pots.
        info->state = Folded;
        setPlayerState(seat, Folded);
        return;
    }
    if (bets > 0) {
        // A bet larger than the chips on record is dropped whole, which keeps the chips from going
        // negative.
        if (info->chips < bets)
            return;
        // Compared before the chips go down. With 500 chips and a total of 20, a bet of 80 leaves
        // 420 chips, a total of 100 and no all-in.
        const bool allIn = bets == info->chips;
        info->totalBets += bets;
        info->roundBets += bets;
        info->chips -= bets;
        showSeatChips(seat);
        if (isMe(seat))
            showOwnRoundBet(allIn);
        setPlayerBet(seat, info->totalBets, allIn);
        gameInfo.highestBet = std::max(gameInfo.highestBet, info->totalBets);
        info->state = allIn ? AllIn : Waiting;
        setPlayerState(seat, info->state);
        return;
    }
    // A check ends the turn; the local player's round mark is shown all the same, with what they
    // have bet in the round so far.
    info->state = Waiting;
    setPlayerState(seat, Waiting);
    if (isMe(seat))
        showOwnRoundBet(false);
}

void SceneTexasHoldem::onMsgTexasHoldemNextCard(const tagNetPacketHead* head) {
    msg_g2c_texasholdem_next_card next;
    if (!parseBody(head, next))
        return;
    const int count = next.publiccards_size();
    // Cards come three at once or singly, up to five in all: with four out, another three would
    // make seven and the message is ignored.
    if ((count != 1 && count != 3) || gameInfo.communityCards.size() + count > kCommunityCards)
        return;
    // All cards are checked before the first is placed, so a joker or an invalid value leaves the
    // table and the state unchanged.
    for (std::uint32_t card : next.publiccards())
        if (card > 0xFF || !Poker::valid(static_cast<unsigned char>(card)) || isJoker(static_cast<unsigned char>(card)))
            return;
    for (std::uint32_t card : next.publiccards()) {
        PokerCard* sprite = communityCards[gameInfo.communityCards.size()];
        gameInfo.communityCards.push_back(static_cast<unsigned char>(card));
        cardsFactory->setCard(sprite, static_cast<unsigned char>(card));
        // The face is set already but kept turned down, so the turn reveals it.
        sprite->setFaceUp(false);
        sprite->setVisible(true);
        sprite->turnOverWithDuration(kCommunityTurnSeconds);
    }
    leaveState();
    enterState(DealCommunityCards);
}

// ---- pots ----

void SceneTexasHoldem::generateOrUpdatePots() {
    // Moves the bets of the finished round into the pots, with side pots where players bet
    // different amounts. Folded players' bets and those of players who left are included.
    if (gameInfo.gameState != DealCommunityCards && gameInfo.gameState != ShowResult)
        return;
    std::vector<std::int64_t> bets;
    for (const auto& [seat, info] : handTable)
        if (info.state != NotInHand && info.roundBets > 0)
            bets.push_back(info.roundBets);
    for (std::int64_t left : gameInfo.leaveBets)
        if (left > 0)
            bets.push_back(left);
    const auto clearRound = [this] {
        for (auto& [seat, info] : handTable)
            info.roundBets = 0;
        gameInfo.leaveBets.clear();
    };
    if (bets.empty()) {
        clearRound();
        return;
    }
    // The top pot closes when someone who bet the highest amount is all in, has folded or has
    // left; later bets then start a new pot.
    const std::int64_t top = *std::max_element(bets.begin(), bets.end());
    bool closed = std::any_of(handTable.begin(), handTable.end(), [top](const auto& entry) {
        return (entry.second.state == AllIn || entry.second.state == Folded) && entry.second.roundBets == top;
    });
    if (!closed)
        closed = std::find(gameInfo.leaveBets.begin(), gameInfo.leaveBets.end(), top) != gameInfo.leaveBets.end();

    // Layers from the bottom: each is paid by every bet that reaches it.
    std::vector<std::int64_t> layers;
    // Bets of 50, 100 and 100 give a bottom layer of 3 * 50 = 150, leave 50 and 50, and then give
    // 2 * 50 = 100. Each pass removes at least the lowest bet, so the loop ends.
    while (!bets.empty()) {
        const std::int64_t lowest = *std::min_element(bets.begin(), bets.end());
        layers.push_back(lowest * static_cast<std::int64_t>(bets.size()));
        for (std::int64_t& bet : bets)
            bet -= lowest;
        std::erase(bets, 0);
    }
    // The bottom layer joins the last pot from earlier rounds, and further layers become pots of
    // their own: a pot of 60 with layers of 150 and 100 turns into 210 and 100.
    if (gameInfo.pots.empty())
        gameInfo.pots.push_back(layers[0]);
    else
        gameInfo.pots.back() += layers[0];
    gameInfo.pots.insert(gameInfo.pots.end(), layers.begin() + 1, layers.end());
    // The empty pot is there for the next round's bottom layer to join. With kSeats pots already,
    // none is added.
    if (closed && gameInfo.pots.size() < kSeats)
        gameInfo.pots.push_back(0);
    // Has to wait until here, since the test for a closed pot reads the round's bets. Clearing
    // them also keeps a second call, such as the one on showing the result, from counting the
    // money twice.
    clearRound();
    pots->updateWithChips(gameInfo.pots);
}

// ---- results ----

void SceneTexasHoldem::onMsgTexasHoldemResult(const tagNetPacketHead* head) {
    msg_g2c_texasholdem_result result;
    if (!parseBody(head, result))
        return;
    leaveState();
    enterState(ShowResult);
    // Entering ShowResult has brought the pots up to date, so their number is right here. Winners
    // are counted per pot before any is shown, because a shared pot is split by that number. An
    // index beyond the pots is ignored.
    std::vector<int> winnersOfPot(gameInfo.pots.size(), 0);
    for (const auto& winner : result.cards())
        for (std::uint32_t index : winner.betpoolidx())
            if (index < winnersOfPot.size())
                ++winnersOfPot[index];
    for (const auto& winner : result.cards())
        showWinner(winner, winnersOfPot);
}

void SceneTexasHoldem::showWinner(const msg_texasholdem_winner_cards_info& winner,
                                  const std::vector<int>& winnersOfPot) {
    const int seat = static_cast<int>(winner.seatid());
    std::string headline = kWin;
    // Hands are turned up if the server sends both hole cards; a winner without them keeps the
    // plain headline.
    if (winner.cards_size() == 2 && seat >= 0 && seat < kSeats) {
        SeatParts& parts = seatParts[getInfoLocBySeat(seat)];
        for (int i = 0; i < 2; ++i) {
            cardsFactory->setCard(parts.cards[i], static_cast<unsigned char>(winner.cards(i)));
            parts.cards[i]->setFaceUp(true);
            parts.cards[i]->setVisible(true);
        }
        // Five community cards and the winner's two make seven, from which the name of the hand
        // replaces WIN. If typeKey returns null, WIN stays.
        if (gameInfo.communityCards.size() == kCommunityCards) {
            unsigned char seven[7];
            std::copy(gameInfo.communityCards.begin(), gameInfo.communityCards.end(), seven);
            seven[5] = static_cast<unsigned char>(winner.cards(0));
            seven[6] = static_cast<unsigned char>(winner.cards(1));
            if (const char* key = TexasHoldemPokerLogic::typeKey(TexasHoldemPokerLogic::GetType(seven, 7)))
                headline = text(key);
        }
    }
    if (PlayerView* view = getPlayerViewBySeat(seat)) {
        const Vec2 at = effectLayer->convertToNodeSpace(view->getParent()->convertToWorldSpace(view->getPosition()));
        auto label = engine::Label::createWithSystemFont(headline, kFont, kHeadlineSize);
        label->setTextColor(kHeadlineColor);
        label->setPosition(at);
        label->setOpacity(0);
        label->setName("Headline");
        effectLayer->addChild(label);
        engine::Node* shown = label.get();
        label->runAction(engine::Sequence::create({
            engine::FadeIn::create(kHeadlineFadeSeconds),
            engine::DelayTime::create(kHeadlineRestSeconds),
            engine::CallFunc::create([this, shown] { endHeadline(shown); }),
        }));
        for (std::uint32_t index : winner.betpoolidx()) {
            if (index >= gameInfo.pots.size() || winnersOfPot[index] == 0)
                continue;
            // Whole-number division: a pot of 100 among three winners shows 33 each. This is just
            // the flying label; the chips credited below come from the server's amount.
            const std::int64_t share = gameInfo.pots[index] / winnersOfPot[index];
            auto flying = engine::Label::createWithSystemFont(chips(share), kFont, kShareLabelSize);
            flying->setPosition(effectLayer->convertToNodeSpace(
                pots->convertToWorldSpace(pots->getPositionOfPot(static_cast<int>(index)))));
            effectLayer->addChild(flying);
            Flight::send(flying.get(), effectLayer->convertToWorldSpace(at), kShareFlight,
                         [](engine::Node* flown) { flown->removeFromParent(); });
        }
    }
    if (GamePlayInfo* info = record(seat)) {
        info->chips += static_cast<std::int64_t>(winner.winbets());
        showSeatChips(seat);
    }
}

void SceneTexasHoldem::endHeadline(engine::Node* headline) {
    headline->removeFromParent();
    // With several winners the first headline to end resets the table, and the others find another
    // state and just go. The same test spares a new hand whose cards are being dealt in the
    // meantime.
    if (gameInfo.gameState == ShowResult)
        reset();
}

// ---- the local player's actions ----

void SceneTexasHoldem::updateAndShowOperationMenu() {
    // Titles and callbacks are set afresh whenever the menu opens, because onBtnRaiseTo turns the
    // raise button into OK and the middle button changes its meaning with the bets.
    const GamePlayInfo* own = ownRecord();
    if (!own || own->state != Acting)
        return;
    OperationButton* foldButton = actionButtons[0];
    OperationButton* middle = actionButtons[1];
    OperationButton* raise = actionButtons[2];
    foldButton->setOpString(text("th_fold"));
    foldButton->setCallback([this](OperationButton* button) { onBtnFold(button); });
    raise->setOpString(text("th_raise_to"));
    raise->setCallback([this](OperationButton* button) { onBtnRaiseTo(button); });
    raise->setEnabled(true);
    // With 300 chips and 100 already bet, a highest bet of 250 offers call, 100 offers check, and
    // 400 offers all in without a raise, as nothing would be left to raise with.
    if (gameInfo.highestBet < own->chips + own->totalBets) {
        if (own->totalBets < gameInfo.highestBet) {
            middle->setOpString(text("th_call"));
            middle->setCallback([this](OperationButton* button) { onBtnCall(button); });
        } else {
            middle->setOpString(text("th_check"));
            middle->setCallback([this](OperationButton* button) { onBtnCheck(button); });
        }
    } else {
        middle->setOpString(text("th_all_in"));
        middle->setCallback([this](OperationButton* button) { onBtnAllIn(button); });
        raise->setEnabled(false);
    }
    showMenu(ShowActions);
}

void SceneTexasHoldem::autoOperate(PreOpType preOp) {
    showMenu(HideMenus);
    const GamePlayInfo* own = ownRecord();
    if (!own)
        return;
    const std::int64_t highest = gameInfo.highestBet;
    switch (preOp) {
    case CheckOrFold:
        if (own->totalBets < highest)
            fold();
        else
            check();
        return;
    case AutoCheck:
        // A bet to match can't be checked, so in that case the choice goes back to the player.
        if (own->totalBets >= highest)
            check();
        else
            updateAndShowOperationMenu();
        return;
    case CallAny: {
        // With 300 chips and 100 bet the total is 400: a highest bet of 250 is called with 150,
        // 400 takes all the chips, and 450 brings up the menu. With nothing to match, call sends
        // 0, which is a check.
        const std::int64_t total = own->chips + own->totalBets;
        if (total > highest)
            call();
        else if (total == highest)
            allIn();
        else
            updateAndShowOperationMenu();
        return;
    }
    case NoPreOp: updateAndShowOperationMenu(); return;
    }
}

// One action per turn: the menu goes until the server's next word about this seat.
void SceneTexasHoldem::sendBet(bool discard, std::int64_t amount) {
    // No record is changed here: chips and bets move when the server's bet message reaches
    // onMsgTexasHoldemBet. A fold leaves the amount unset, and a negative amount goes out as 0.
    msg_c2g_texasholdem_bet bet;
    bet.set_isdiscard(discard ? 1 : 0);
    if (!discard)
        bet.set_bets(static_cast<std::uint64_t>(std::max<std::int64_t>(amount, 0)));
    Net::instance().send(ID1_CG_TEXASHOLDEM, ID2_C2G_TEXASHOLDEM_BET, 0, &bet);
    showMenu(HideMenus);
    raiseSlider->setVisible(false);
}

void SceneTexasHoldem::fold() { sendBet(true, 0); }

void SceneTexasHoldem::check() { sendBet(false, 0); }

void SceneTexasHoldem::call() {
    // highestBet is a total for the hand, so just the missing part is sent.
    const GamePlayInfo* own = ownRecord();
    if (own)
        sendBet(false, gameInfo.highestBet - own->totalBets);
}

void SceneTexasHoldem::allIn() {
    const GamePlayInfo* own = ownRecord();
    if (own && own->chips > 0)
        sendBet(false, own->chips);
}

void SceneTexasHoldem::onBtnFold(OperationButton* button) { fold(); }

void SceneTexasHoldem::onBtnCheck(OperationButton* button) { check(); }

void SceneTexasHoldem::onBtnCall(OperationButton* button) { call(); }

void SceneTexasHoldem::onBtnAllIn(OperationButton* button) { allIn(); }

// The slider works in hand totals, from a call (or one small blind more) to every chip.
void SceneTexasHoldem::onBtnRaiseTo(OperationButton* button) {
    // With a highest bet of 100, 20 already bet and 480 chips, the slider runs from 100 to 500. If
    // the player has already matched the 100, with a small blind of 10, it starts at 110, or at
    // the player's total if that is less.
    const GamePlayInfo* own = ownRecord();
    if (!own)
        return;
    const std::int64_t stride = getSmallBlind();
    const std::int64_t max = own->chips + own->totalBets;
    std::int64_t min = gameInfo.highestBet;
    if (own->totalBets == gameInfo.highestBet)
        min = std::min(gameInfo.highestBet + stride, max);
    raiseSlider->setMinValueAndMaxValue(min, max);
    raiseSlider->setStride(stride);
    raiseSlider->reset();
    raiseSlider->setVisible(true);
    // The second press on the same button confirms. The next turn's menu restores the title and
    // callback.
    button->setOpString("OK");
    button->setCallback([this](OperationButton* pressed) { onBtnRaiseToConfirm(pressed); });
}

// The slider gives a total for the hand: choosing 200 with 20 already bet sends 180.
void SceneTexasHoldem::onBtnRaiseToConfirm(OperationButton* button) {
    const GamePlayInfo* own = ownRecord();
    if (own)
        sendBet(false, raiseSlider->getCurrentValue() - own->totalBets);
}

void SceneTexasHoldem::onBtnPreOp(OperationButton* box, int index) {
    // The boxes behave as a group with at most one ticked, and pressing the ticked one clears the
    // choice. Nothing is sent here; doAdditionalUpdatesInMyState reads preOp when the turn comes.
    if (box->isChecked()) {
        box->setChecked(false);
        gameInfo.preOp = NoPreOp;
        return;
    }
    for (OperationButton* other : preSelectBoxes)
        other->setChecked(false);
    box->setChecked(true);
    gameInfo.preOp = static_cast<PreOpType>(index + 1);
}
