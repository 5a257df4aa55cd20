/*
 * Declares the room that joins the table's geometry, the betting rules, the server's messages and
 * the player's touches into one scene. Bets and the chips that show them sit in maps keyed by a
 * 64-bit combination, so one key leads from a place on the table to its amount, its sprite and its
 * highlight. Questions of odds, number text and chip placement are passed on to RouletteLogic and
 * RouletteGeometry, which leaves this class with the state of the round and the nodes on screen.
 * The touch methods and the message handlers work on that same state, so a change to the bets has
 * to keep the maps, the sprites and the chip board in step.
 */
#pragma once

#include "games/roulette/RouletteComponent.h"
#include "games/roulette/RouletteGeometry.h"
#include "games/roulette/RouletteLogic.h"
#include "room/Room.h"
#include "ui/TouchDragListener.h"

#include "engine/2d/Label.h"
#include "engine/2d/MenuItemImage.h"
#include "engine/2d/Sprite.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The roulette room: up to five players bet at one double-zero table. Chips are dragged from the
// board onto the table, moved and taken back while the betting is open; the server accepts or
// refuses each of them, closes the betting, spins and names the winning bets, which the room
// animates with the wheel, the result board and the chips flying to their seats.
class SceneRoulette : public Room {
public:
    // 0: the local player may bet; 1: not (waiting, betting over, spinning).
    enum GameState { Betting = 0, Closed = 1 };

    static constexpr int kSeats = RouletteLogic::kSeats;
    static constexpr int kHistory = 20;
    // Twice the number of players the room takes, so five seats can each have a colour of their
    // own with five left over.
    static constexpr int kColours = 10;
    static constexpr float kChipScale = 0.3f;
    // Larger than the scale on the table: artwork 100 points wide measures 70 on the board and 30
    // once it is laid.
    static constexpr float kBoardChipScale = 0.7f;
    static constexpr float kBoardShownY = 65;
    // Lies 110 points below the shown height, and under zero.
    static constexpr float kBoardHiddenY = -45;
    static constexpr float kBoardSlide = 0.2f;
    static constexpr float kDragLift = 70;
    static constexpr float kChipFlight = 0.3f;
    static constexpr float kRoundSeconds = 60;
    static constexpr float kResultEndDelay = 2;
    // Depths in the effect layer.
    static constexpr int kOtherChipZ = 4;
    // One above the other players' chips, so the local player's chip stays visible where both lie
    // on the same place.
    static constexpr int kOwnChipZ = 5;
    static constexpr int kBoardZ = 6;
    static constexpr int kDraggedZ = 7;
    // From here up the layers cover the board and every chip, the dragged one at 7 included; the
    // waiting overlay at 13 tops them all.
    static constexpr int kWheelZ = 10;
    static constexpr int kResultZ = 11;
    static constexpr int kCounterZ = 12;
    static constexpr int kWaitingZ = 13;

    // The constructor and init() are private, so outside code can only get a room here, as a
    // counted reference.
    static engine::RefPtr<SceneRoulette> create();

    e_game_type gameType() const override { return e_game_type_roulette; }
    void initSeats(std::vector<SeatPlace>& seats) override;
    void onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) override;
    void onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) override;
    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) override;

    void onEnter() override;
    void onExit() override;

    // The table as its interface file describes it.
    bool loadInfoFromFile();
    // Takes the chip's whole rectangle and not a single point, so the size of the box passed in
    // can matter as well as its position.
    std::int64_t betCombOfRect(const engine::Rect& chip) const { return geometry.betCombOfRect(chip); }
    // With a jitter of up to 4 points each way, so that chips never stack exactly.
    engine::Vec2 centerPositionOfBetComb(std::int64_t mask) const;
    // Takes the same kind of key as the bets and the chip sprites, so a place found for a chip can
    // be passed on unchanged.
    void highlightAreasOfBetComb(std::int64_t mask);
    static int getOddsOfBet(std::int64_t comb) { return RouletteLogic::getOddsOfBet(comb); }
    static std::string simpStrFromNum(std::int64_t n) { return RouletteLogic::simpStrFromNum(n); }
    static std::int64_t numFromSimpStr(const std::string& text) { return RouletteLogic::numFromSimpStr(text); }
    // The third chip value is the threshold and counts as much itself: with 1000 there, 999 gives
    // false and 1000 gives true. The values start at zero, so until they are filled in any amount
    // from zero up passes.
    bool muchMoneyBet(std::int64_t amount) const { return amount >= chipValues[2]; }
    int getUnusedChipColor();

    // The state is private and getGameState() only reads it, so this is the way for other classes
    // to open or close the betting.
    void setGameState(GameState state);
    void updateChipsBoardWithMyBetTotalAmountWithMyBet(std::int64_t total);

    void updateRoomInfo(const tagNetPacketHead* head, const msg_g2c_roulette_table_info& info);
    void startNewGame(const tagNetPacketHead* head, const msg_g2c_roulette_begin& round);
    void updatePlayerBet(const tagNetPacketHead* head, const msg_g2c_roulette_bet& bet);
    void updatePlayerChangeBet(const tagNetPacketHead* head, const msg_g2c_roulette_change_bet& move);
    void updatePlayerUndoBet(const tagNetPacketHead* head, const msg_g2c_roulette_undo_bet& takeBack);
    void playerBetOver(const tagNetPacketHead* head, const msg_g2c_roulette_bet_over& over);
    void showResults(const tagNetPacketHead* head, const msg_g2c_roulette_roll& spin);
    void handleChips(const std::map<std::int64_t, std::int64_t>& winners);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onBtnReady();

    GameState getGameState() const { return gameState; }
    // Hands out the live map and not a copy: it changes with later bets and must not be used after
    // the room is gone.
    const std::map<std::int64_t, std::int64_t>& getMyBets() const { return myBets; }
    std::int64_t myBetTotal() const;
    const std::array<std::int64_t, RouletteLogic::kBoardSlots>& getChipValues() const { return chipValues; }
    // Gives 0 for a seat outside the table, which is also what a seat holds before a colour is
    // set, so 0 alone does not prove that the seat exists.
    int seatChipColor(int seat) const { return seat >= 0 && seat < kSeats ? seatChipColors[seat] : 0; }
    const std::vector<int>& getOverLimitSlots() const { return overLimitSlots; }
    const std::vector<int>& getUnaffordableSlots() const { return unaffordableSlots; }
    engine::Sprite* myChipSprite(std::int64_t mask) const;
    engine::Sprite* otherChipSprite(std::int64_t comb) const;
    std::size_t otherChipCount() const { return otherChipSprites.size(); }
    engine::Node* chipBoard() const { return board; }
    engine::Sprite* boardChip(int slot) const;
    engine::Sprite* draggedChipSprite() const { return draggedChip; }
    engine::MenuItemImage* readyButton() const { return btnReady; }
    RouletteComponent::Roulette* wheel() const { return roulette; }
    engine::Node* waitingOverlay() const { return waiting; }
    const std::array<engine::Label*, kHistory>& historyLabels() const { return history; }
    engine::Label* ownChipsLabel() const { return ownChips; }
    const std::map<std::int64_t, engine::Sprite*>& highlightSprites() const { return highlights; }
    const RouletteGeometry& tableGeometry() const { return geometry; }

private:
    SceneRoulette() = default;
    bool init() override;

    void buildTable();
    void buildLabels();
    void fitAreaLabel(engine::Label* label) const;
    void buildHighlights();
    void buildReadyButton();
    void buildHistory();
    void buildBoard();
    void buildDraggedChip();
    void buildWheelAndOverlay();
    void preloadSounds();

    // Returns a counted reference; the caller must keep it until the sprite has a parent or
    // another owner, or the sprite is released with it.
    engine::RefPtr<engine::Sprite> chipSprite(int colour) const;
    engine::Vec2 seatChipPoint(int seat) const;
    void otherPlayerBet(int seat, std::int64_t comb, std::int64_t amount);
    void flyChip(int colour, const engine::Vec2& from, const engine::Vec2& to);
    // Works on a node that already exists, while flyChip is given just a colour. With
    // removeOnLanding set, no map may keep pointing to the node after it lands.
    void sendChip(engine::Node* chip, const engine::Vec2& to, bool removeOnLanding);
    void playBetSound(std::int64_t amount);
    void showOwnChips(std::int64_t chips);
    // No running total is stored, so the sum is taken afresh from the bets. Call this after myBets
    // changes, or the board still reflects the old total.
    void remarkBoard() { updateChipsBoardWithMyBetTotalAmountWithMyBet(myBetTotal()); }
    void startCountdowns(float seconds, const std::vector<std::int32_t>& done);
    void sendReady();
    // The local player's chip for a place, made when there is none yet.
    engine::Sprite* ownChipFor(std::int64_t mask);
    void showWaitingChip(std::int64_t mask);
    void removeOwnChip(std::int64_t mask);
    // Shows the chip of an accepted bet again, or drops the waiting one of a place never bet.
    void restoreOwnChip(std::int64_t mask);
    void removeOtherChips();
    void removeSeatChips(int seat);
    void showHistory(const std::vector<int>& numbers);
    void setHistoryLabel(engine::Label* label, int number);
    void pushHistory(int number);
    void blinkPocket(int number);
    void showResultBoard(int number);
    void payChips(const std::vector<std::pair<std::int64_t, engine::Sprite*>>& chips, const engine::Vec2& seat,
                  float delay);
    void showWinCounter(std::int64_t win, float delay);
    void endResult();
    // A seat's chips on the table that win, with their combinations; the others slide away.
    void collectWinningChips(const std::map<std::int64_t, std::int64_t>& winners,
                             std::map<int, std::vector<std::pair<std::int64_t, engine::Sprite*>>>& bySeat,
                             std::map<int, std::int64_t>& winBySeat);

    bool windowShown() const;
    int ownSeat() const;
    int slotAt(const engine::Vec2& point) const;
    std::int64_t ownChipAt(const engine::Vec2& point) const;
    engine::Rect draggedBox() const;

    // Starts closed, so no bet is open to the player until the state is set to Betting.
    GameState gameState = Closed;
    // Zero until filled in. The array needs at least three slots, because muchMoneyBet reads index
    // 2.
    std::array<std::int64_t, RouletteLogic::kBoardSlots> chipValues{};
    std::vector<int> freeChipColors;
    std::array<int, kSeats> seatChipColors{};
    // Amounts by place. A place still waiting for the server can have a sprite in myChipSprites
    // without an entry here, and restoreOwnChip relies on that difference to choose between
    // showing the chip again and dropping it.
    std::map<std::int64_t, std::int64_t> myBets;
    std::map<std::int64_t, engine::Sprite*> myChipSprites;
    // Plain pointers that keep no sprite alive, as in the maps beside it: erase the entry when its
    // sprite is removed, or a later lookup returns a dangling pointer.
    std::map<std::int64_t, engine::Sprite*> otherChipSprites;
    std::map<std::int64_t, engine::Sprite*> highlights;
    std::int64_t dragValue = 0;
    // Tells a chip picked up from the table from a new one off the board; movingFrom has a meaning
    // just for the former.
    bool movingChip = false;
    std::int64_t movingFrom = 0;
    bool dragging = false;
    // Kept apart from overLimitSlots, so a slot can be in one list, in both or in neither.
    std::vector<int> unaffordableSlots;
    std::vector<int> overLimitSlots;
    // Null until the labels are built, so historyLabels() can hand out null entries before that.
    std::array<engine::Label*, kHistory> history{};

    RouletteGeometry geometry;
    TouchDragListener touchListener;
    engine::Node* board = nullptr;
    engine::Sprite* draggedChip = nullptr;
    engine::Label* draggedLabel = nullptr;
    engine::MenuItemImage* btnReady = nullptr;
    engine::Label* ownChips = nullptr;
    RouletteComponent::Roulette* roulette = nullptr;
    engine::Node* waiting = nullptr;
};
