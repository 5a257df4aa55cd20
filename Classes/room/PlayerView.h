#pragma once

#include "PB/message.pb.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>

// One seat at a game table: an empty seat (touch it to invite friends), the local player's
// seat or another player's seat, with face, name, chips, experience, a received gift, a
// level-up effect, a countdown bar for the games' per-seat timers and a chip-colour icon.
class PlayerView : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "PlayerView.json";
    static constexpr const char* kLevelUpLayout = "Effect_LevelUp.json";
    static constexpr const char* kChipPicture = "GUI/Room/Chip_%d.png";
    static constexpr int kLevelUpTag = 100;
    static constexpr int kLevelUpZ = 2;
    static constexpr int kGiftTag = 101;
    static constexpr int kGiftZ = 4;
    static constexpr float kLevelUpSeconds = 1.0f;
    static constexpr float kGiftFadeSeconds = 1.0f;
    // The all-ones seconds of updateGift: the gift's own display time from the catalogue.
    static constexpr unsigned kGiftFullTime = static_cast<unsigned>(-1);
    static constexpr int kMinChipColor = 1;
    static constexpr int kMaxChipColor = 10;

    using TimerCallback = std::function<void()>;

    static engine::RefPtr<PlayerView> create();

    void showEmpty();
    // Filled from the local player's record.
    void showSelf(bool showChips);
    // Filled later by setData.
    void showOthers();
    void setData(const msg_g2c_room_player_join& join);

    void showShare();
    // Stops the seat timer without running its callback.
    void showShareName();
    void showShareReward();
    // The callback runs once, on the first frame that finds the time used up.
    void showShareTimer(float seconds, TimerCallback callback);
    // Seconds left on the seat timer, never below 0.
    float getTimer() const;

    void updateChips(std::int64_t amount);
    void updateExp(std::int32_t lv, std::int64_t exp, bool levelUp);
    // kGiftFullTime: the catalogue's display time; 0: until replaced or the seat empties.
    void updateGift(unsigned giftId, unsigned seconds);
    void setChipColor(int color);

    // World positions of the face marker (like and gift flights) and the chip marker.
    engine::Vec2 getSelfFacePos() const;
    engine::Vec2 getOtherChipPos() const;

    void callbackGiftEnd();
    void callbackLevelUpEnd();

    std::int32_t getOwnerUid() const { return ownerUid; }
    bool isEmptyShown() const;
    bool isSelfShown() const;
    bool isOthersShown() const;

    void onExit() override;
    void update(float dt) override;

protected:
    PlayerView();
    virtual bool init();

private:
    void onBtnInvite(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    // The seated player's profile; the own one from the player model.
    void onTouchFace(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void showPanels(bool empty, bool self, bool others, bool share);
    void showShareMode(bool name, bool reward, bool timer);
    void stopTimer();
    void setExpBar(engine::ui::LoadingBar* bar, std::int32_t lv, std::int64_t exp);
    void playLevelUp();
    engine::Vec2 giftPlace(bool self) const;
    void addGiftPicture(const std::string& picture, bool self);
    void addGiftLayout(const std::string& layout, bool self);
    void removeGiftEffect();

    engine::ui::Widget* _root = nullptr;
    engine::ui::Widget* _empty = nullptr;
    engine::ui::Widget* _self = nullptr;
    engine::ui::ImageView* _selfFace = nullptr;
    engine::ui::LoadingBar* _selfExpBar = nullptr;
    engine::ui::Widget* _chipBack = nullptr;
    engine::ui::Text* _chipValue = nullptr;
    engine::ui::Widget* _others = nullptr;
    engine::ui::ImageView* _othersFace = nullptr;
    engine::ui::Widget* _gift = nullptr;
    engine::ui::Text* _labelChips = nullptr;
    engine::ui::ImageView* _iconChip = nullptr;
    engine::ui::LoadingBar* _othersExpBar = nullptr;
    engine::ui::Widget* _share = nullptr;
    engine::ui::Widget* _name = nullptr;
    engine::ui::Text* _nameLabel = nullptr;
    engine::ui::Widget* _reward = nullptr;
    engine::ui::Widget* _timer = nullptr;
    engine::ui::LoadingBar* _timerBar = nullptr;
    engine::ui::Widget* _posSelfFace = nullptr;
    engine::ui::Widget* _posOtherGift = nullptr;
    engine::ui::Widget* _posOtherChip = nullptr;

    std::int32_t ownerUid = 0;
    float timerElapsed = 0;
    float timerTotal = 0;
    bool timerRestart = true;
    TimerCallback timerCallback;
    bool levelUpEffectPending = true;
};
