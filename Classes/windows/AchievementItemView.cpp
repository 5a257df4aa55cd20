/*
 * Fills one achievement row from a user's record and lets the local player collect its reward.
 * init() finds the widgets once; setItem() can then be called repeatedly, looking up the matching
 * catalogue entry and choosing between the progress panel and the accomplished mark. When the
 * target is reached, showProgress() offers the button, and onBtnGet() sends the request for the
 * stored record and starts a wait that the next setItem() ends.
 */
#include "windows/AchievementItemView.h"

#include "PB/message.pb.h"
#include "core/Achievements.h"
#include "core/Loading.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/LayoutContent.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <cstdio>

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// Null for a type outside 1 to 5, in which case showIcon() leaves the present picture in place.
const char* iconOf(std::int32_t type) {
    switch (type) {
    case 1: return "GUI/Achievement/Icon_VideoPoker.png";
    case 2: return "GUI/Achievement/Icon_Roulette.png";
    case 3: return "GUI/Achievement/Icon_Baccarat.png";
    case 4: return "GUI/Achievement/Icon_Slots.png";
    case 5: return "GUI/Achievement/Icon_Other.png";
    default: return nullptr;
    }
}

} // namespace

engine::RefPtr<AchievementItemView> AchievementItemView::create() {
    engine::RefPtr<AchievementItemView> view(new AchievementItemView());
    view->init();
    return view;
}

bool AchievementItemView::init() {
    Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    Widget* info = Helper::seekWidgetByName(root, "Info");
    _icon = Helper::seekWidgetByName<engine::ui::ImageView>(info, "Icon");
    _name.wrap(info, "Name");
    _condition.wrap(info, "Condition");
    _progress = Helper::seekWidgetByName(root, "Progress");
    _progressBar = Helper::seekWidgetByName<engine::ui::LoadingBar>(_progress, "ProgressBar");
    _progressLabel = Helper::seekWidgetByName<engine::ui::Text>(_progressBar, "ProgressLabel");
    _chips = Helper::seekWidgetByName(root, "Chips");
    _chipsLabel = Helper::seekWidgetByName<engine::ui::Text>(_chips, "Label");
    _gold = Helper::seekWidgetByName(root, "Gold");
    _goldLabel = Helper::seekWidgetByName<engine::ui::Text>(_gold, "Label");
    _btnGet.wrap(_progress, "BtnGet", "",
                 [this](Widget* sender, Widget::TouchEventType type) { onBtnGet(sender, type); });
    // Stays disabled until showProgress() finds a reached target.
    _btnGet.setEnabled(false);
    _accomplished = Helper::seekWidgetByName(root, "Accomplished");
    return true;
}

void AchievementItemView::setItem(const UserAchievement& record, bool ownRecord) {
    // Ends the wait begun by onBtnGet(), even if the lookup below finds nothing.
    Loading::hide(this);
    // Stored before the lookup, since onBtnGet() builds its request from this copy.
    _record = record;
    Achievement entry;
    if (!Achievements::instance().getOne(record.type, record.subType, record.getLevel, entry))
        return;
    showIcon(record.type);
    // Packs type, subtype and level into one number for the strings keys, using the level of the
    // entry found. Type 2, subtype 3, level 4 gives 131072 + 768 + 4 = 131844, so the name key is
    // "achi_name_131844".
    const std::int32_t key = record.type * 65536 + record.subType * 256 + entry.level;
    _name.setLocalString("achi_name_" + std::to_string(key));
    _condition.setLocalString("achi_cond_" + std::to_string(key));
    // The reward amounts are texts, so this compares with "0"; a row shows either chips or gold,
    // with gold as the fallback.
    const bool chipReward = entry.rewardChips != "0";
    Helper::setVisible(_chips, chipReward);
    Helper::setVisible(_gold, !chipReward);
    Helper::setText(chipReward ? _chipsLabel : _goldLabel, chipReward ? entry.rewardChips : entry.rewardGold);
    // Another player's row shows neither progress nor the accomplished mark, so both are hidden
    // here in case the row showed them before.
    if (!ownRecord) {
        Helper::setVisible(_progress, false);
        Helper::setVisible(_accomplished, false);
        return;
    }
    const bool accomplished = Achievements::instance().accomplished(record);
    Helper::setVisible(_progress, !accomplished);
    Helper::setVisible(_accomplished, accomplished);
    if (!accomplished)
        showProgress(record.value, entry.target);
}

void AchievementItemView::showIcon(std::int32_t type) {
    if (const char* icon = iconOf(type); icon && _icon)
        _icon->loadTexture(icon);
}

// A reached target leaves the bar as it was: the button now says all there is.
void AchievementItemView::showProgress(std::uint64_t value, std::int64_t target) {
    // The sign is tested first because a negative target cast to unsigned would become a huge
    // number.
    if (target > 0 && value >= static_cast<std::uint64_t>(target)) {
        _btnGet.setVisible(true);
        _btnGet.setEnabled(true);
        return;
    }
    _btnGet.setVisible(false);
    // The integer division drops the fraction: 30 of 80 gives 3000 / 80 = 37 percent. The target
    // test also prevents division by zero.
    if (_progressBar && target > 0)
        _progressBar->setPercent(static_cast<float>(value * 100 / static_cast<std::uint64_t>(target)));
    char text[48];
    std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(value), static_cast<long long>(target));
    Helper::setText(_progressLabel, text);
}

void AchievementItemView::onBtnGet(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    msg_c2g_achievement_getreward request;
    request.set_achievemnttype(static_cast<std::uint32_t>(_record.type));
    request.set_achievemntsubtype(static_cast<std::uint32_t>(_record.subType));
    Net::instance().send(ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_GET_REWARD, 0, &request);
    Loading::show(this, kRewardTimeout, false, nullptr);
    // Keeps the button from being used again for the same request; a later setItem() with a
    // reached target enables it.
    _btnGet.setEnabled(false);
}
