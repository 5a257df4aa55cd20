// Sections: creation · showing a player · categories · replies.

#include "windows/UserInfoViewAchievement.h"

#include "PB/message.pb.h"
#include "core/Achievements.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PacketBody.h"
#include "ui/LayoutContent.h"
#include "ui/TouchEnded.h"
#include "windows/AchievementItemView.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

using engine::ui::Helper;
using engine::ui::Widget;

// The Texas Hold'em category lists type 0 but its badge follows type 1, as the catalogue has
// it.
const std::array<UserInfoViewAchievement::Category, UserInfoViewAchievement::kCategories>
    UserInfoViewAchievement::kCategoryTable = {{
        {"BtnRoulette", "IconNewRoulette", "GUI/Achievement/BG_Roulette.png", "ui_ach_roulette", 2, 2},
        {"BtnVideoPoker", "IconNewVideoPoker", "GUI/Achievement/BG_VideoPoker.png", "ui_ach_videopoker", 1, 1},
        {"BtnBaccarat", "IconNewBaccarat", "GUI/Achievement/BG_Baccarat.png", "ui_ach_baccarat", 3, 3},
        {"BtnSlots", "IconNewSlots", "GUI/Achievement/BG_Slots.png", "ui_ach_slots", 4, 4},
        {"BtnTexasHoldem", "IconNewTexasHoldem", "GUI/Achievement/BG_TexasHoldem.png", "ui_ach_texasholdem", 0, 1},
        {"BtnOther", "IconNewOther", "GUI/Achievement/BG_Other.png", "ui_ach_other", 5, 5},
    }};

namespace {

// Type 3 with subtype 5 gives 773; 773 / 256 returns the 3 and 773 % 256 the 5. This holds for
// subtypes from 0 to 255, as 256 would spill into the next type.
std::int32_t itemKey(std::int32_t type, std::int32_t subType) { return type * 256 + subType; }

const NetHandlers::Entry<UserInfoViewAchievement> kHandlers[] = {
    {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, "UserInfoViewAchievement::onMsgAchievementInfo",
     &UserInfoViewAchievement::onMsgAchievementInfo},
    {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO_UPDATE, "UserInfoViewAchievement::onMsgAchievementInfoUpdate",
     &UserInfoViewAchievement::onMsgAchievementInfoUpdate},
    {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, "UserInfoViewAchievement::onMsgAchievementGetReward",
     &UserInfoViewAchievement::onMsgAchievementGetReward},
};

} // namespace

// ---- creation ----

engine::RefPtr<UserInfoViewAchievement> UserInfoViewAchievement::create() {
    engine::RefPtr<UserInfoViewAchievement> view(new UserInfoViewAchievement());
    view->build();
    return view;
}

bool UserInfoViewAchievement::build() {
    Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    _menu = Helper::seekWidgetByName(root, "Menu");
    _listPanel = Helper::seekWidgetByName(root, "List");
    _list = Helper::seekWidgetByName<engine::ui::ListView>(_listPanel, "ListView");
    _caption = Helper::seekWidgetByName<engine::ui::ImageView>(_listPanel, "Caption");
    _captionLabel.wrap(_listPanel, "CaptionLabel");
    _btnBack.wrap(_listPanel, "BtnBack", "",
                  [this](Widget* sender, Widget::TouchEventType type) { onBtnBack(sender, type); });
    // The order has to match kCategoryTable: entry i is bound to the button named in row i, and
    // each handler opens its row by a fixed index.
    void (UserInfoViewAchievement::*actions[kCategories])(Widget*, Widget::TouchEventType) = {
        &UserInfoViewAchievement::onBtnRoulette,    &UserInfoViewAchievement::onBtnVideoPoker,
        &UserInfoViewAchievement::onBtnBaccarat,    &UserInfoViewAchievement::onBtnSlots,
        &UserInfoViewAchievement::onBtnTexasHoldem, &UserInfoViewAchievement::onBtnOther,
    };
    for (int i = 0; i < kCategories; ++i) {
        // Copied so that the lambda can keep it: the actions array is gone once build returns,
        // long before a button is pressed.
        auto action = actions[i];
        _buttons[i].wrap(
            _menu, kCategoryTable[i].button, "",
            [this, action](Widget* sender, Widget::TouchEventType type) { (this->*action)(sender, type); });
        _badges[i] = Helper::seekWidgetByName(_menu, kCategoryTable[i].badge);
    }
    buildItems();
    // Starts on the menu with all badges hidden, whatever visibility the layout file gave them.
    reset();
    return true;
}

void UserInfoViewAchievement::buildItems() {
    std::map<std::int32_t, Achievement> all;
    Achievements::instance().getAll(all);
    // Just the keys are used here. The views start without a player's data, which refreshItem
    // supplies when a category is opened.
    for (const auto& [key, achievement] : all)
        _items[key] = AchievementItemView::create();
}

// ---- showing a player ----

void UserInfoViewAchievement::reset() {
    // Meant to run before update: it hides the badges that update may show at once for a record
    // already loaded.
    showMenu(true);
    for (Widget* badge : _badges) {
        if (badge)
            badge->setVisible(false);
    }
}

void UserInfoViewAchievement::update(UserInfo* record) {
    if (!record)
        return;
    _record = engine::RefPtr<UserInfo>(record);
    // An empty set is taken as not loaded yet. The request goes out and onMsgAchievementInfo
    // finishes the work; a record that already has achievements causes no traffic.
    if (record->achievements.empty()) {
        msg_c2g_achievement_info request;
        request.set_playerid(static_cast<std::uint32_t>(record->uid));
        Net::instance().send(ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_INFO, 0, &request);
        return;
    }
    // Badges point to rewards the local player can collect, so another player's record does not
    // raise them here.
    if (record->uid == me->uid)
        setNewState();
}

void UserInfoViewAchievement::setNewState() {
    if (!_record)
        return;
    for (int i = 0; i < kCategories; ++i) {
        // Sets both ways, so a badge also disappears once nothing in its category is left to
        // collect. It goes by badgeType, not by the type the category lists.
        if (_badges[i])
            _badges[i]->setVisible(
                Achievements::instance().anyGetable(_record->achievements, kCategoryTable[i].badgeType));
    }
}

// ---- categories ----

void UserInfoViewAchievement::showMenu(bool menu) {
    if (_menu)
        _menu->setVisible(menu);
    if (_listPanel)
        _listPanel->setVisible(!menu);
}

void UserInfoViewAchievement::openCategory(int index) {
    const Category& category = kCategoryTable[index];
    // Switches panels first; the caption and list below are then filled for the chosen row.
    showMenu(false);
    if (_caption)
        _caption->loadTexture(category.caption);
    _captionLabel.setLocalString(category.captionKey);
    refreshList(category.listedType);
}

void UserInfoViewAchievement::refreshList(std::int32_t type) {
    if (!_list)
        return;
    // The views outlive their removal because _items holds a reference to each, so the same ones
    // return whenever their category is opened.
    _list->removeAllItems();
    // The map is sorted by key, so the achievements of one type appear in ascending order of
    // subtype.
    for (const auto& [key, item] : _items) {
        if (key / 256 != type)
            continue;
        _list->pushBackCustomItem(item);
        // The views are shared by all players shown in this tab, so each is filled from the
        // current record as it enters the list.
        refreshItem(type, key % 256);
    }
}

void UserInfoViewAchievement::refreshItem(std::int32_t type, std::int32_t subType) {
    const auto found = _items.find(itemKey(type, subType));
    UserAchievement record;
    // Returns without touching the view when the catalogue has no such achievement, no player is
    // set or the player has no entry for it.
    if (found == _items.end() || !_record || !_record->getAchievement(type, subType, record))
        return;
    // The flag tells the item whether it shows the local player's own achievement.
    found->second->setItem(record, _record->uid == me->uid);
}

void UserInfoViewAchievement::onBtnRoulette(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(0);
}

void UserInfoViewAchievement::onBtnVideoPoker(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(1);
}

void UserInfoViewAchievement::onBtnBaccarat(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(2);
}

void UserInfoViewAchievement::onBtnSlots(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(3);
}

void UserInfoViewAchievement::onBtnTexasHoldem(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(4);
}

void UserInfoViewAchievement::onBtnOther(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openCategory(5);
}

void UserInfoViewAchievement::onBtnBack(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showMenu(true);
}

// ---- replies ----

void UserInfoViewAchievement::onMsgAchievementInfo(const tagNetPacketHead* head) {
    msg_g2c_achievement_infos infos;
    // The reply may belong to a player viewed earlier. If A was requested and the tab has since
    // moved to B, A's answer is dropped here and not written into B's record. The cast mirrors the
    // one made for the request.
    if (!_record || !parseBody(head, infos) || infos.playerid() != static_cast<std::uint32_t>(_record->uid))
        return;
    _record->setAchievements(infos);
    if (_record->uid == me->uid)
        setNewState();
}

void UserInfoViewAchievement::onMsgAchievementInfoUpdate(const tagNetPacketHead* head) {
    msg_g2c_achievement_info_update update;
    // The body supplies just the type and subtype; what the item then shows is read from _record.
    if (_record && parseBody(head, update))
        refreshAfter(static_cast<std::int32_t>(update.achievemnttype()),
                     static_cast<std::int32_t>(update.achievemntsubtype()));
}

void UserInfoViewAchievement::onMsgAchievementGetReward(const tagNetPacketHead* head) {
    msg_g2c_achievement_getreward reward;
    if (_record && parseBody(head, reward))
        refreshAfter(static_cast<std::int32_t>(reward.achievemnttype()),
                     static_cast<std::int32_t>(reward.achievemntsubtype()));
}

void UserInfoViewAchievement::refreshAfter(std::int32_t type, std::int32_t subType) {
    // Redraws the one item concerned and then recomputes the badges, since a finished or collected
    // achievement can change whether its category has anything to collect.
    refreshItem(type, subType);
    setNewState();
}

void UserInfoViewAchievement::onEnter() {
    engine::Layer::onEnter();
    // Replies are taken while the view is on stage; onExit undoes this, and entering again
    // registers the whole table anew.
    _handlers.add(this, kHandlers);
}

void UserInfoViewAchievement::onExit() {
    _handlers.clear();
    // Detaches the item views from the list. They stay in _items, ready for the next time a
    // category is opened.
    if (_list)
        _list->removeAllItems();
    _record = nullptr;
    engine::Layer::onExit();
}
