#pragma once

#include "games/slots/SlotsComponent.h"
#include "room/Room.h"
#include "ui/TextWrapper.h"

#include "engine/2d/Label.h"
#include "engine/2d/MenuItemImage.h"
#include "engine/2d/Sprite.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

class msg_g2c_slots_result;

// The slots room: a private machine for the local player (bet per line, line count, spin),
// the jackpot, the player's chips and today's winnings, and a light for every other seat that
// is on while the seat is taken and flashes when that player wins. The server decides every
// spin: the room sends the bet, spins the reels at once and lands them on the server's
// symbols. While the reels turn, the chips shown are the balance less the stake, and the
// server's own updates of the player wait until the spin has settled.
class SceneSlots : public Room {
public:
    enum State { Play = 0, WaitingResult = 1, Settle = 2 };
    using BetOptions = std::array<std::int64_t, 5>; // the bets per line of the room's level

    static constexpr int kSeats = 6;
    static constexpr int kLights = kSeats - 1;
    static constexpr int kStartTag = 1;
    static constexpr std::uint8_t kDisabledOpacity = 150;
    static constexpr const char* kLightOn = "GUI/Slots/playerLightOn.png";
    static constexpr const char* kLightOff = "GUI/Slots/playerLightOff.png";
    // The seat lights are named this and the server seat id.
    static constexpr const char* kLightName = "SeatLight";
    // The name of the light flashing over a winner's seat light.
    static constexpr const char* kFlashName = "PlayerLightFlash";

    // Null when the player's room level has no bets.
    static engine::RefPtr<SceneSlots> create();

    e_game_type gameType() const override { return e_game_type_slots; }
    void initSeats(std::vector<SeatPlace>& seats) override;
    void onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) override;
    void onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) override;
    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) override;
    void onEnter() override;
    void onExit() override;

    void onMsgSlotsRoomInfo(const tagNetPacketHead* head, const msg_g2c_slots_room_info& info);
    void onMsgSlotsResult(const tagNetPacketHead* head, const msg_g2c_slots_result& result);
    void onMsgJackpotChange(const tagNetPacketHead* head, const msg_g2c_jackpot_change& change);

    void onBtnBetPerLine();
    void onBtnLines();
    void onBtnBetMax();
    void onBtnStart();

    State getState() const { return state; }
    std::int64_t getBetPerLine() const { return betPerLine; }
    int getLineCount() const { return lineCount; }
    std::int64_t getLocalChips() const { return localChips; }
    std::int64_t getTodayWin() const { return todayWin; }
    SlotsComponent::Reels3R5C* getReels() const { return reels; }
    SlotsComponent::Lines* getLines() const { return lines; }
    SlotsComponent::WinAnimation* getWinAnimation() const { return winAnimation; }
    engine::Sprite* getSeatLight(std::int32_t seat) const;

protected:
    SceneSlots() = default;
    bool init() override;

private:
    void initInterface();
    void buildWindowOntoReels();
    void buildMachine();
    void buildLabels();
    void buildButtons();
    void buildSeatLights();
    struct ButtonSpec {
        const char* normal;
        const char* selected;
        const char* titleKey;
        TextWrapper* title;
        engine::Vec2 titlePosition;
        float x;
        const char* name;
        void (SceneSlots::*onPress)();
    };
    // A one-item menu on the effect layer, its title on the button.
    engine::MenuItemImage* addButton(const ButtonSpec& spec);
    engine::Label* addLabel(engine::Node* parent, const char* name, const engine::Vec2& position, float fontSize,
                            int z = 0);
    void addLocalLanguageLabel(engine::Node* parent, const engine::Vec2& position, TextWrapper& wrapper,
                               const char* key, float fontSize, float fitWidth = 0);

    void showChips();
    void showBetValues();
    void showToday();
    void showJackpot(std::uint64_t jackpot);
    void updateMyChips();
    void showWinAnim();
    void stopWinAnim();
    void stopHelpAnim();
    void finishDisplayResult(engine::Node* node);

    void onEnterStatePlay();
    void onExitStatePlay();
    void onEnterStateWaitingResult();
    void onExitStateWaitingResult();
    void onEnterStateSettle();
    void onExitStateSettle();

    void onOwnResult(const msg_g2c_slots_result& result);
    void onOtherResult(const msg_g2c_slots_result& result);
    // Back to Play with the reels at rest, when a spin cannot be shown.
    void abandonSpin();
    static std::optional<SlotsComponent::Symbols> readSymbols(const std::string& digits);
    void flashLight(std::int32_t seat, int winType);

    SlotsComponent::Reels3R5C* reels = nullptr;
    SlotsComponent::Lines* lines = nullptr;
    SlotsComponent::WinAnimation* winAnimation = nullptr;

    engine::Label* chipsLabel = nullptr;
    engine::Label* todayLabel = nullptr;
    engine::Label* totalBetLabel = nullptr;
    engine::Label* betValueLabel = nullptr;
    engine::Label* lineValueLabel = nullptr;
    engine::Label* jackpotLabel = nullptr;
    TextWrapper jackpotTitle;
    TextWrapper betTitle;
    TextWrapper linesTitle;
    TextWrapper betMaxTitle;
    TextWrapper startTitle;
    engine::MenuItemImage* startItem = nullptr;
    std::map<std::int32_t, engine::Sprite*> seatLights;

    BetOptions bets{};
    int betIndex = 0;
    std::int64_t betPerLine = 0;
    std::int64_t localChips = 0;
    int lineCount = 1;
    int spinLineCount = 1;
    std::int64_t todayWin = 0;
    std::int64_t lastWin = 0;
    int lastWinType = 0;
    SlotsComponent::Symbols resultSymbols;
    bool levelUpPending = false;
    State state = Play;
    engine::Size visible;
};
