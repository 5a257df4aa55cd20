#pragma once

#include "games/baccarat/BaccaratComponent.h"
#include "games/baccarat/BaccaratLogic.h"
#include "games/baccarat/XPutIn.h"
#include "room/Flight.h"
#include "room/Room.h"
#include "ui/TouchDragListener.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The baccarat room: up to six players drag chips onto the player, banker and tie areas while
// the betting lasts, declare ready, and watch the server's coup dealt, the winner shown, the chips
// paid out and the result added to the road. A new shoe is cut and burnt before its first game.
// The server deals, decides and pays; the table shows what arrives.
class SceneBaccarat : public Room {
public:
    static constexpr const char* kLayout = "Baccarat.json";
    static constexpr const char* kChipPicture = "GUI/Room/Chip_%d.png";
    static constexpr const char* kSmallChipPicture = "GUI/Room/ChipSmall_%d.png";
    static constexpr const char* kRingPicture = "GUI/Roulette/Circle.png";
    static constexpr const char* kWinPicture = "GUI/Baccarat/Win.png";
    static constexpr const char* kChipFacePicture = "GUI/Baccarat/ChipFace.png";
    static constexpr int kSeats = 6;
    static constexpr int kColors = 10;
    static constexpr int kChipZ = 1;
    static constexpr int kFloatingChipTag = 200;
    static constexpr int kPaidChipZ = 10;
    static constexpr int kWinMarkerTag = 208;
    static constexpr int kCounterZ = 2;
    // The spot of the local player on each area; the others draw theirs from the rest.
    static constexpr int kOwnSpot = 5;
    static constexpr float kChipFlightSeconds = 0.8f;
    static constexpr float kPayStaggerSeconds = 0.3f;
    static constexpr float kWinnerSeconds = 3.0f;
    static constexpr float kCleanUpSeconds = 0.7f;
    static constexpr float kBlinkSeconds = 0.5f;
    static constexpr float kBettingSeconds = 60;
    static constexpr int kCards = 312;
    // Status line codes of this Part's own phases.
    static constexpr int kStatusWaiting = 0;
    static constexpr int kStatusRewarding = 4;

    // Where the table's round stands; every gesture and answer checks it first.
    enum class Round {
        // No betting: before the room state, outside the betting, once the own seat is ready.
        Waiting,
        Betting,
        // A new shoe is cut and burnt; the betting opens when it is done.
        Cutting,
        // The coup is dealt, its winner shown and paid; the own balance waits for the end.
        Showing,
    };

    // One chip sprite on the table: a selector chip (area 0) or a player's stack on an area.
    struct SChipInfo {
        engine::Sprite* sprite = nullptr;
        int color = 0;
        std::int64_t value = 0;
        std::int32_t uid = 0;
        int betpos = BaccaratLogic::kNoArea;
        // Drag and drop of the local player's chips; none for the others'.
        std::unique_ptr<XPutIn> putIn;
    };

    static engine::RefPtr<SceneBaccarat> create();

    e_game_type gameType() const override { return e_game_type_baccarat; }
    void initSeats(std::vector<SeatPlace>& seats) override;
    void onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) override;
    void onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) override;
    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) override;

    void onEnter() override;

    void onG2CRoomInfo(const tagNetPacketHead* head, const msg_g2c_baccarat_room_info& info);
    void onG2CBegin(const tagNetPacketHead* head, const msg_g2c_baccarat_begin& begin);
    void onG2CBet(const tagNetPacketHead* head, const msg_g2c_baccarat_bet* parsed);
    void onG2CUndoBet(const tagNetPacketHead* head, const msg_g2c_baccarat_undo_bet& undo);
    void onG2CChangeBet(const tagNetPacketHead* head, const msg_g2c_baccarat_change_bet& change);
    void onG2CReady(const tagNetPacketHead* head, const msg_g2c_baccarat_ready& ready);
    void onG2CResult(const tagNetPacketHead* head, const msg_g2c_baccarat_result& result);

    void onBtnReady(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    // What the table shows, for the tests and the tour.
    std::int64_t getMyRoundBet() const { return myRoundBet; }
    std::int64_t getRoundChips() const { return roundChips; }
    bool isCutting() const { return round == Round::Cutting; }
    bool isResultShowing() const { return round == Round::Showing; }
    int getLeftCards() const { return leftCards; }
    int getStatusCode() const { return statusLine.code(); }
    const std::vector<int>& getRoadHistory() const { return road.history(); }
    const std::map<engine::Sprite*, SChipInfo>& getChipInfos() const { return chipInfos; }
    // The stack of a player on an area; null when there is none.
    const SChipInfo* findStack(std::int32_t uid, int area) const;
    const std::array<engine::Sprite*, BaccaratLogic::kChipKinds>& getSelectorChips() const { return selectorChips; }
    int getColor(std::int32_t uid) const;
    engine::Vec2 spotOf(std::int32_t uid, int area) const;
    engine::Rect areaRect(int area) const;

protected:
    SceneBaccarat() = default;
    bool init() override;

private:
    bool loadTable();
    void buildSelectorChips();
    void buildTableLabels();
    void buildCardTable();
    void listenToTouches();
    engine::ui::Widget* marker(const char* name) const;
    engine::Vec2 worldOf(const char* name) const;
    std::vector<engine::Vec2> spotList(const char* prefix) const;

    // Colours and spots.
    int getColorByRand();
    int getBetIndexByRand();
    void pushInfoTable(int color);
    void pushBetIndexTable(int index);
    void giveColorAndSpot(std::int32_t uid);

    // Touches and drags.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void configurePutIn(XPutIn& putIn, engine::Sprite* sprite);
    void chipTouchBegan(engine::Node* chip);
    void chipTouchMove(engine::Node* chip, const engine::Vec2& location);
    void chipTouchEnd(engine::Node* chip);
    void chipContainerBegan(int area);
    void chipContainerEnd(int area, const engine::Vec2& location);
    void chipContainerCancel(int area);
    void createMoveChip(std::int64_t value, int color);
    void hideAreaRects();

    // Stacks on the table.
    SChipInfo* record(engine::Node* sprite);
    SChipInfo* stackOf(std::int32_t uid, int area);
    engine::Sprite* chipSprite(int color, const engine::Vec2& position, int z);
    SChipInfo& addStackSprite(std::int32_t uid, int area, std::int64_t value, const engine::Vec2& from);
    void addBetChip(std::int32_t uid, int area);
    void setOKChip(int area);
    void setCancelChip(int area);
    void markOwnStack(int area, bool confirmed);
    void dropUnconfirmed(int area);
    void removeChip(engine::Node* sprite);
    void removeChipsOf(std::int32_t uid);
    void resetTempChip();
    void clearAllChip();
    void flyChip(engine::Node* sprite, const engine::Vec2& to, Flight::Landed landed, float delay = 0);
    engine::Vec2 seatChipPos(std::int32_t uid) const;

    // Bets and readiness.
    void updateBetValue();
    void enableBet();
    void disableBet();
    void updateStateBetting(float seconds);
    void updateStateResult();
    void updateStateWait();
    void onReadyTimeEnd();
    void onOtherReadyTimeEnd(std::int32_t uid);
    void runOtherTimers(float seconds);
    void sendRequest(std::uint16_t id2, const google::protobuf::Message* body = nullptr);
    void updateLeftCount(int n);
    void setCurTextInfo(int code);

    // Dealing, results and the cut.
    void effectStartGame(const BaccaratComponent::Cards& player, const BaccaratComponent::Cards& banker);
    void onEffectStartGameEnd();
    void resultEnd(int winpos);
    float payChip(const SChipInfo& chip, int winpos);
    void onEffectGameEnd();
    void resetPointLabels();
    void startNewShoe(unsigned char card);
    void onEffectCutAndDisplayEnd();
    double now() const;

    engine::ui::Widget* table = nullptr;
    engine::ui::Widget* streachable = nullptr;
    engine::ui::Button* btnReady = nullptr;
    std::array<engine::ui::Widget*, 4> areaWidgets{};
    engine::ui::Text* numberPlayer = nullptr;
    engine::ui::Text* numberBanker = nullptr;
    engine::Label* leftCountLabel = nullptr;
    engine::Sprite* winMarker = nullptr;
    TouchDragListener touchListener;

    const BaccaratLogic::RoomLevel* roomLevelTable = nullptr;
    std::map<engine::Sprite*, SChipInfo> chipInfos;
    std::array<engine::Sprite*, BaccaratLogic::kChipKinds> selectorChips{};
    std::array<engine::Vec2, BaccaratLogic::kChipKinds> chipSlots{};
    std::vector<engine::Vec2> playerSpots;
    std::vector<engine::Vec2> bankerSpots;
    std::vector<engine::Vec2> tieSpots;
    std::map<std::int32_t, int> chipColors;
    std::map<std::int32_t, int> betSpotIndex;
    std::vector<int> colorPool;
    std::vector<int> betSpotPool;
    engine::Node* touchedChip = nullptr;
    engine::Node* pendingChip = nullptr;
    std::int64_t myRoundBet = 0;
    std::int64_t roundChips = 0;
    Round round = Round::Waiting;
    int leftCards = 0;

    // A room state that arrives during a cut gives the betting time left when it arrived.
    double savedAt = 0;
    float savedTimeLeft = kBettingSeconds;
    BaccaratComponent::Cards playerCards;
    BaccaratComponent::Cards bankerCards;
    int lastWinPos = BaccaratLogic::kNoArea;

    BaccaratComponent::CardTable cardTable;
    BaccaratComponent::Road road;
    BaccaratComponent::StatusLine statusLine;
};
