/*
 * Splits a poker table on screen into two layers: plain data about the hand, in GameInfo and a map
 * of GamePlayInfo records, and the nodes that show it, held by raw pointer. Packets enter through
 * the onMsg handlers and the player's choices through the onBtn callbacks, all public, while the
 * steps that change records, enter states and move nodes are private. The hand logic is addressed
 * by seat, but the node getters take a view position, so the two numbers must not be mixed. A
 * scene is obtained through create(), because the constructor and init() are private.
 */
#pragma once

#include "games/texasholdem/TexasHoldemComponent.h"
#include "room/Room.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A forward declaration is enough here because showWinner takes the type by const reference; code
// that reads its fields needs the full definition.
class msg_texasholdem_winner_cards_info;

// The Texas Hold'em room: six seats round one table against the server, which posts the blinds,
// deals, asks each player in turn, reveals the community cards, splits the pots and pays. The
// room keeps its own picture of the hand from the server's messages, animates it, offers the
// local player the legal actions on their turn and sends the one chosen. Its only hand logic is
// gathering round bets into pots for display and naming a winner's hand.
class SceneTexasHoldem : public Room {
public:
    static constexpr const char* kLayout = "TexasHoldem.json";
    static constexpr const char* kMarkBetPicture = "GUI/TexasHoldem/markBet.png";
    static constexpr const char* kMarkAllInPicture = "GUI/TexasHoldem/markAllIn.png";
    static constexpr const char* kDealerPicture = "GUI/TexasHoldem/dealer.png";
    static constexpr const char* kLightPicture = "GUI/TexasHoldem/light.png";
    static constexpr int kSeats = 6;
    // Two hole cards for each of the six seats, 2 * 6 = 12. It is written as a plain number, so a
    // change to kSeats or to the two-card array in SeatParts has to be carried over by hand. At
    // 0.2 seconds a step, twelve steps take 2.4 seconds.
    static constexpr int kDealSteps = 12;
    static constexpr int kCommunityCards = 5;
    static constexpr int kBetRounds = 4;
    static constexpr float kTurnSeconds = 20;
    static constexpr float kDealCardSeconds = 0.2f;
    static constexpr float kCommunityTurnSeconds = 0.5f;
    static constexpr float kHeadlineFadeSeconds = 1;
    static constexpr float kHeadlineRestSeconds = 2;
    static constexpr float kShareFlightSeconds = 2;

    // These enums are unscoped, so their enumerators share the class scope with each other and
    // with the members. A new name must not clash with one from another enum, and AllIn differs
    // from the allIn() method by case alone.
    enum PlayerState { NotInHand = 0, Waiting = 1, Acting = 2, AllIn = 3, Folded = 4 };
    enum PreOpType { NoPreOp = 0, CheckOrFold = 1, AutoCheck = 2, CallAny = 3 };
    enum GameState { NoGame = 0, DealHoleCards = 1, PlayersOp = 2, DealCommunityCards = 3, ShowResult = 4 };
    enum MenuShow { HideMenus = 0, ShowActions = 1, ShowPreSelects = 2 };

    // The defaults describe a seat with no part in the hand: no chips, no bets and NotInHand. Bets
    // are kept twice, over the whole hand and for the current round, so clearing the round figure
    // leaves the total intact.
    struct GamePlayInfo {
        std::int64_t chips = 0;
        PlayerState state = NotInHand;
        std::int64_t totalBets = 0;
        std::int64_t roundBets = 0;
    };
    struct GameInfo {
        GameState gameState = NoGame;
        int dealCount = 0;
        // -1 stands for no seat in this and the two blind fields, since 0 would be a real seat
        // index. Test for it before using the value as an index.
        int dealerSeat = -1;
        int smallBlindSeat = -1;
        int bigBlindSeat = -1;
        std::int64_t highestBet = 0;
        // Starts one past the last round: valid indexes into roundMarks are 0 to 3, and kBetRounds
        // is 4. The starting value therefore means no round is running and must not be used as an
        // index.
        int betRound = kBetRounds;
        PreOpType preOp = NoPreOp;
        // Card values as bytes, growing from empty; the scene's own member of the same name holds
        // the five card nodes instead.
        std::vector<unsigned char> communityCards;
        // One list for the whole hand. The per-seat records have no card field, so other players'
        // cards are not kept there.
        std::vector<unsigned char> holeCards;
        // Starts with a single pot of zero, so the first pot exists before any bet is gathered. It
        // is a list because in Hold'em a player who is all in for less can win only the matched
        // part: bets of 50, 100 and 100 make a main pot of 150 and a side pot of 100.
        std::vector<std::int64_t> pots{0};
        // Bare amounts with no seat attached, unlike the bets in GamePlayInfo.
        std::vector<std::int64_t> leaveBets;
    };

    // The big blind and the chips shown for the local player before the server's, by room
    // level; false for a level outside 1..5.
    static bool levelStakes(int level, std::int64_t& bigBlind, std::int64_t& tableStack);

    static engine::RefPtr<SceneTexasHoldem> create();

    e_game_type gameType() const override { return e_game_type_texasholdem; }
    void initSeats(std::vector<SeatPlace>& seats) override;
    void onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) override;
    void onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) override;
    // The seats show table chips, not balances.
    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) override {}

    void onEnter() override;

    // This handler and the five after it receive only the packet head, unlike the join and leave
    // overrides, which are also given the decoded message.
    void onMsgTexasHoldemRoomInfo(const tagNetPacketHead* head);
    void onMsgTexasHoldemBegin(const tagNetPacketHead* head);
    void onMsgTexasHoldemCanBetNotify(const tagNetPacketHead* head);
    void onMsgTexasHoldemNextCard(const tagNetPacketHead* head);
    void onMsgTexasHoldemBet(const tagNetPacketHead* head);
    void onMsgTexasHoldemResult(const tagNetPacketHead* head);

    void onBtnFold(TexasHoldemComponent::OperationButton* button);
    void onBtnCheck(TexasHoldemComponent::OperationButton* button);
    void onBtnCall(TexasHoldemComponent::OperationButton* button);
    void onBtnRaiseTo(TexasHoldemComponent::OperationButton* button);
    void onBtnRaiseToConfirm(TexasHoldemComponent::OperationButton* button);
    void onBtnAllIn(TexasHoldemComponent::OperationButton* button);
    void onBtnPreOp(TexasHoldemComponent::OperationButton* box, int index);

    // Returns a live reference, not a copy, so what the caller sees changes as the hand moves on.
    const GameInfo& getGameInfo() const { return gameInfo; }
    const std::map<std::int32_t, GamePlayInfo>& getHandTable() const { return handTable; }
    std::int64_t getBigBlind() const { return bigBlind; }
    // Derived rather than stored, so it follows the big blind. The division is on integers and
    // drops a remainder: 100 gives 50, 25 gives 12.
    std::int64_t getSmallBlind() const { return bigBlind / 2; }
    TexasHoldemComponent::RaiseSlider* getRaiseSlider() const { return raiseSlider; }
    // The index is not checked here or in the getters below, so it must lie within the array: 0 to
    // 2 for buttons and boxes, 0 to 4 for community cards, 0 to 5 for views, 0 to 3 for rounds.
    // The pointers start out null.
    TexasHoldemComponent::OperationButton* getActionButton(int i) const { return actionButtons[i]; }
    TexasHoldemComponent::OperationButton* getPreSelectBox(int i) const { return preSelectBoxes[i]; }
    TexasHoldemComponent::Pots* getPots() const { return pots; }
    TexasHoldemComponent::PokerCard* getCommunityCard(int i) const { return communityCards[i]; }
    // Card 0 is the left one.
    TexasHoldemComponent::PokerCard* getHoleCard(int view, int card) const { return seatParts[view].cards[card]; }
    engine::Sprite* getSeatMark(int view) const { return seatParts[view].bet.mark; }
    engine::Label* getSeatBetLabel(int view) const { return seatParts[view].bet.label; }
    engine::Sprite* getRoundMark(int round) const { return roundMarks[round].mark; }
    engine::Label* getRoundBetLabel(int round) const { return roundMarks[round].label; }
    engine::Sprite* getDealerButton() const { return dealerButton; }
    engine::Label* getOwnChipsLabel() const { return ownChipsLabel; }
    engine::Label* getBlindLabel() const { return blindLabel; }

private:
    // A bet mark with the amount beside it, as a seat and a betting round have one.
    struct MarkParts {
        engine::Sprite* mark = nullptr;
        engine::Label* label = nullptr;
    };
    struct SeatParts {
        std::array<TexasHoldemComponent::PokerCard*, 2> cards{};
        MarkParts bet;
    };

    SceneTexasHoldem() = default;
    bool init() override;
    bool loadTable();
    engine::Vec2 markerPoint(const char* pattern, int index, engine::Node* layer) const;
    void buildSeatParts();
    MarkParts addBetMark(const engine::Vec2& markAt, const engine::Vec2& labelAt, float labelSize,
                         const std::string& labelName);
    // The const covers only the two pointers, so the mark and label they point to can still be
    // changed.
    static void clearMark(const MarkParts& parts);
    void buildDealerButton();
    void buildRoundMarks();
    void buildCommunityCards();
    void buildLabels();
    void buildMenus();

    int getInfoLocBySeat(int seat) const;
    GamePlayInfo* record(int seat);
    bool seated(int seat) const;
    bool isMe(int seat) const;
    GamePlayInfo* ownRecord();
    void showSeatChips(int seat);
    void showOwnChips();
    void showOwnRoundBet(bool allIn);
    void placeDealerButton();
    void showCommunityCardsFaceUp();

    void leaveState() {}
    void enterState(GameState state);
    void enterDealHoleCards();
    void enterDealCommunityCards();
    void enterShowResult();
    void returnActingToWaiting();

    void setPlayerState(int seat, PlayerState state);
    void doAdditionalUpdatesInMyState(PlayerState state);
    void updateAllPlayersState();
    void setPlayerBet(int seat, std::int64_t amount, bool allIn);
    void showMenu(MenuShow show);
    void resetMenu();
    void reset();

    void dealHoleCards();
    void dealHoleCardToPlayer(int seat, TexasHoldemComponent::PokerCard* target);
    void generateOrUpdatePots();
    void showWinner(const msg_texasholdem_winner_cards_info& winner, const std::vector<int>& winnersOfPot);
    void endHeadline(engine::Node* headline);

    void updateAndShowOperationMenu();
    // Takes the choice by value, so it stays the same through the call even if gameInfo.preOp is
    // cleared meanwhile.
    void autoOperate(PreOpType preOp);
    // The flag is separate from the amount because folding and checking both put in no chips, and
    // a zero alone could not tell them apart.
    void sendBet(bool discard, std::int64_t chips);
    void fold();
    void check();
    void call();
    void allIn();

    std::int64_t bigBlind = 0;
    std::int64_t tableStack = 0;
    engine::Size visibleSize;
    // Pointers to entries of a std::map stay valid while other entries come and go, but not once
    // their own entry is erased or the map is cleared.
    std::map<std::int32_t, GamePlayInfo> handTable;
    GameInfo gameInfo;
    // Owned by the scene and destroyed with it, unlike the raw pointers below, which release
    // nothing by themselves.
    std::unique_ptr<TexasHoldemComponent::PokerCardsFactory> cardsFactory;

    engine::Node* table = nullptr;
    // The empty braces here and on the arrays below set each pointer to null; without them the
    // plain pointer arrays would hold indeterminate values.
    std::array<SeatParts, kSeats> seatParts{};
    std::array<MarkParts, kBetRounds> roundMarks{};
    std::array<TexasHoldemComponent::PokerCard*, kCommunityCards> communityCards{};
    engine::Sprite* dealerButton = nullptr;
    TexasHoldemComponent::Pots* pots = nullptr;
    engine::Label* ownChipsLabel = nullptr;
    engine::Label* blindLabel = nullptr;
    TexasHoldemComponent::RaiseSlider* raiseSlider = nullptr;
    std::array<TexasHoldemComponent::OperationButton*, 3> actionButtons{};
    std::array<TexasHoldemComponent::OperationButton*, 3> preSelectBoxes{};
};
