#pragma once

#include "core/UserAchievement.h"
#include "ui/ButtonWrapper.h"
#include "ui/TextWrapper.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class ImageView;
class LoadingBar;
class Text;
} // namespace engine::ui

// One achievement in the achievements tab: the level to reach next (or the last one), its
// reward, and for the local player the progress and the button that collects the reward.
class AchievementItemView : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "AchievementItem.json";
    static constexpr int kRewardTimeout = 5;

    static engine::RefPtr<AchievementItemView> create();

    void setItem(const UserAchievement& record, bool ownRecord);
    void onBtnGet(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    const UserAchievement& getRecord() const { return _record; }

private:
    AchievementItemView() = default;
    bool init();
    void showIcon(std::int32_t type);
    void showProgress(std::uint64_t value, std::int64_t target);

    engine::ui::ImageView* _icon = nullptr;
    TextWrapper _name;
    TextWrapper _condition;
    engine::ui::Widget* _progress = nullptr;
    engine::ui::LoadingBar* _progressBar = nullptr;
    engine::ui::Text* _progressLabel = nullptr;
    engine::ui::Widget* _chips = nullptr;
    engine::ui::Text* _chipsLabel = nullptr;
    engine::ui::Widget* _gold = nullptr;
    engine::ui::Text* _goldLabel = nullptr;
    ButtonWrapper _btnGet;
    engine::ui::Widget* _accomplished = nullptr;
    UserAchievement _record;
};
