#pragma once

#include "games/videopoker/VideoPokerComponent.h"
#include "games/videopoker/VideoPokerLogic.h"
#include "room/Room.h"
#include "ui/ButtonWrapper.h"

#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The video poker room: the player bets, is dealt five cards, holds some, draws once and is
// shown the server's verdict; the other players' wins appear as badges at their seats. The
// server deals and pays; the table pre-holds what already pays after a deal and lifts the
// winning cards at the result.
class SceneVideoPoker : public Room {
public:
    static constexpr const char* kLayout = "VideoPoker.json";
    static constexpr const char* kBadgeFrames = "GUI/VideoPoker/effect.plist";
    static constexpr int kSeats = 6;
    static constexpr int kCards = VideoPokerLogic::kHandSize;
    // The server's result code of a refused deal or draw.
    static constexpr float kCardStagger = 0.2f;
    static constexpr float kDealSeconds = 1.2f;
    static constexpr float kBadgeFrameSeconds = 0.3f;
    static constexpr unsigned kBadgeLoops = 3;
    // Tags of the effect nodes.
    static constexpr int kRewardSparkleTags[2] = {101, 102};
    static constexpr int kWinEffectTag = 103;
    static constexpr int kBigEffectTag = 104;
    static constexpr int kHugeEffectTag = 105;
    static constexpr int kBadgeTag = 100;

    // Where the local player's round stands; one value, so that every button and every answer
    // asks one question before it acts.
    enum class Round {
        Idle,             // bets and Deal work
        WaitingForDeal,   // the deal request is out
        Dealing,          // the dealt cards turn over
        Holding,          // cards toggle holds; Draw works
        WaitingForDraw,   // the draw request is out
        Drawing,          // the replaced cards turn over; a result waits for them
        WaitingForResult, // the cards rest, the result is not in yet
        Celebrating,      // a big or huge win effect plays; every button waits for its end
    };

    static engine::RefPtr<SceneVideoPoker> create();

    e_game_type gameType() const override { return e_game_type_videopoker; }
    void initSeats(std::vector<SeatPlace>& seats) override;
    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) override;

    void onEnter() override;

    void setRoomLev(int level);

    void OnBtnBetSize(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void OnBtnMaxBet(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void OnBtnDeal(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void OnBtnDraw(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void OnTouchCard1(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) { onTouchCard(0, type); }
    void OnTouchCard2(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) { onTouchCard(1, type); }
    void OnTouchCard3(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) { onTouchCard(2, type); }
    void OnTouchCard4(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) { onTouchCard(3, type); }
    void OnTouchCard5(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) { onTouchCard(4, type); }

    void OnG2CRoomInfo(const tagNetPacketHead* head, const msg_g2c_videopoker_roominfo& info);
    void OnG2CJackpot(const tagNetPacketHead* head, const msg_g2c_jackpot_change& change);
    void OnG2CDealRes(const tagNetPacketHead* head, const msg_g2c_videopoker_player_deal_res* deal);
    void OnG2CDrawRes(const tagNetPacketHead* head, const msg_g2c_videopoker_player_draw_res* draw);
    void OnG2CPlayerResult(const tagNetPacketHead* head, const msg_g2c_videopoker_player_result& result);

    void SetCards(const std::array<unsigned char, kCards>& newCards);
    void SetResult(std::uint32_t type, std::uint32_t win, std::int64_t money);
    void SetOtherResult(std::int32_t uid, std::uint32_t type, std::int64_t money, std::uint32_t win);

    std::uint32_t getCurrentBet() const { return currentBet; }
    std::uint32_t getMaxBet() const { return maxBet; }
    std::uint32_t getMinBet() const { return minBet; }
    Round getRound() const { return round; }
    bool isRoundInProgress() const { return round != Round::Idle && round != Round::Celebrating; }
    // From the moment a big win is announced, before its cards have come to rest.
    bool isBigEffectPlaying() const;
    bool canTouchCards() const { return round == Round::Holding; }
    std::int64_t getTodayWin() const { return todayWin; }
    const std::array<unsigned char, kCards>& getHandCards() const { return handCards; }
    const std::string& getHandName() const { return handName; }

protected:
    SceneVideoPoker() = default;
    bool init() override;

private:
    struct PendingResult {
        std::uint32_t type = 0;
        std::uint32_t win = 0;
        std::int64_t balance = 0;
    };

    bool loadTable();
    void wrapControls(engine::ui::Widget* root);
    void preloadSounds();
    void buildEffects();
    engine::ui::Widget* addEffect(const char* layout, engine::Node* parent, int z, int tag, const engine::Vec2& centre);

    void showBet();
    void showChips(std::int64_t chips);
    void showTodayWin();
    void showJackpot(unsigned long long jackpot);
    bool cardsTurning() const { return round == Round::Dealing || round == Round::Drawing; }
    bool waitingForOwnResult() const;

    void onTouchCard(int index, engine::ui::Widget::TouchEventType type);
    void setCardEnable(bool enabled);
    void hideRewards();
    void resetCardPos();
    void endFlips(Round next);
    void applyDefaultHolds();
    void findDefaultHolds();
    // The positions, in card order, of the cards that make the hand's combination.
    std::vector<int> winningPositions(VideoPokerLogic::Type& type) const;
    void showResultWhenCardsRest();
    void showNoReward();
    void showWin(std::uint32_t win);
    void raiseWinningCards();
    void playResultEffects(std::uint32_t type);
    void playEffect(int tag, const std::vector<const char*>& animations, const char* last);
    void endRewardEffect(int tag, const std::vector<const char*>& animations);
    void removeEffect();

    std::uint8_t roomLevel = 0;
    std::uint32_t maxBet = 0;
    std::uint32_t minBet = 0;
    std::uint32_t currentBet = 0;
    std::array<unsigned char, kCards> handCards{};
    Round round = Round::Idle;
    // The local player's result, held until the cards have come to rest.
    std::optional<PendingResult> pendingResult;
    std::int64_t todayWin = 0;
    std::vector<int> defaultHolds;
    std::vector<int> raisedCards;
    std::string handName;
    PlayerView* selfView = nullptr;
    engine::Node* resultBadge = nullptr;
    std::map<PlayerView*, engine::ui::Widget*> seatEffectMarkers;
    std::array<VideoPokerComponent::CardSlot, kCards> cardSlots;

    engine::ui::Widget* table = nullptr;
    engine::ui::Widget* streachable = nullptr;
    ButtonWrapper btnBetSize;
    ButtonWrapper btnMaxBet;
    ButtonWrapper btnDeal;
    ButtonWrapper btnDraw;
    engine::ui::Text* textBetSize = nullptr;
    engine::ui::Text* textMinBet = nullptr;
    engine::ui::Text* textChips = nullptr;
    engine::ui::Text* textWin = nullptr;
    engine::ui::Text* textJackpot = nullptr;
    engine::ui::Widget* textTips = nullptr;
    engine::ui::Widget* keepOut = nullptr;
    engine::ui::Widget* winBarner = nullptr;
    engine::ui::Text* winTitle = nullptr;
    engine::ui::Text* winChips = nullptr;
    engine::ui::Text* winCenter = nullptr;
};
