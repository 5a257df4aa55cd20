// Sections: creation · showing · tabs · replies.

#include "windows/UserInfoWindow.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Achievements.h"
#include "core/Loading.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PacketBody.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoViewAchievement.h"
#include "windows/UserInfoViewFortune.h"
#include "windows/UserInfoViewGift.h"
#include "windows/UserInfoViewInfo.h"

#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// Added as a whole in onEnter. UserInfoViewInfo listens for the set-user-info message too: the
// window takes the nickname from it, the view the other fields.
const NetHandlers::Entry<UserInfoWindow> kHandlers[] = {
    {ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, "UserInfoWindow::onMsgUserInfo", &UserInfoWindow::onMsgUserInfo},
    {ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, "UserInfoWindow::onMsgSetUserInfo", &UserInfoWindow::onMsgSetUserInfo},
    {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, "UserInfoWindow::onMsgAddFriend", &UserInfoWindow::onMsgAddFriend},
    {ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, "UserInfoWindow::onMsgDelFriend", &UserInfoWindow::onMsgDelFriend},
    {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, "UserInfoWindow::onMsgAchievementGetReward",
     &UserInfoWindow::onMsgAchievementGetReward},
};

} // namespace

// ---- creation ----

UserInfoWindow::UserInfoWindow() {
    // The views must exist before showTab can choose among them, so it comes last in this
    // constructor.
    Widget* root = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    if (Widget* close = Helper::seekWidgetByName(root, "BtnClose"))
        close->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    _userName = Helper::seekWidgetByName<engine::ui::Text>(root, "UserName");
    _userId = Helper::seekWidgetByName<engine::ui::Text>(root, "UserID");
    wrapTabs(root);
    buildViews(root);
    showTab(kInfo);
}

// The row order is a rule: the row number is compared with the Tab values here and in showTab, and
// _views in buildViews follows the same order. A tab moved in one place has to move in all of
// them.
void UserInfoWindow::wrapTabs(Widget* root) {
    Widget* caption = Helper::seekWidgetByName(root, "Caption");
    const struct {
        const char* name;
        const char* normal;
        const char* selected;
        void (UserInfoWindow::*action)(Widget*, Widget::TouchEventType);
    } tabs[kTabCount] = {
        {"TitleBtn_Inf", "GUI/Common/Title_L.png", "GUI/Common/Title_L_Select.png", &UserInfoWindow::onBtnInfo},
        {"TitleBtn_Tit", "GUI/Common/Title_C.png", "GUI/Common/Title_C_Select.png", &UserInfoWindow::onBtnFortune},
        {"TitleBtn_Ach", "GUI/Common/Title_C.png", "GUI/Common/Title_C_Select.png", &UserInfoWindow::onBtnAchievement},
        {"TitleBtn_Gif", "GUI/Common/Title_R.png", "GUI/Common/Title_R_Select.png", &UserInfoWindow::onBtnGift},
    };
    for (int i = 0; i < kTabCount; ++i) {
        // Taken by value into the lambda, which is still called after the table has gone.
        auto action = tabs[i].action;
        _tabs[i].wrap(
            caption, tabs[i].name, "",
            [this, action](Widget* sender, Widget::TouchEventType type) { (this->*action)(sender, type); },
            tabs[i].normal, tabs[i].selected);
        _tabs[i].setGroup(kTabGroup, i == kInfo);
    }
    _newAchievement = Helper::seekWidgetByName(caption, "NewAchievement");
}

// The local RefPtrs hold the views until they are added to the Tabs widget; the members are plain
// pointers and own nothing. Without that widget no view is made and the pointers stay null, hence
// the tests before each use.
void UserInfoWindow::buildViews(Widget* root) {
    Widget* tabs = Helper::seekWidgetByName(root, "Tabs");
    if (!tabs)
        return;
    auto info = UserInfoViewInfo::create();
    auto fortune = UserInfoViewFortune::create();
    auto achievement = UserInfoViewAchievement::create();
    auto gift = UserInfoViewGift::create();
    _info = info.get();
    _fortune = fortune.get();
    _achievement = achievement.get();
    _gift = gift.get();
    _views = {_info, _fortune, _achievement, _gift};
    for (engine::Node* view : _views)
        tabs->addChild(view);
}

// ---- showing ----

bool UserInfoWindow::alreadyShows(std::int32_t uid) const { return isVisible() && _uid == uid; }

// Shows a record that is already at hand. reset goes before update, since it alone sets the
// buttons for one's own profile and returns to the first tab. The same profile shown again is left
// untouched, with its current tab.
void UserInfoWindow::show(UserInfo* record) {
    UserInfoWindow* window = instance();
    if (!record || !window || window->alreadyShows(record->uid))
        return;
    window->reset(record->uid);
    window->update(record);
    window->open();
}

// Shows a player known only by uid: the window opens blank and onMsgUserInfo fills it later. One's
// own uid takes the player model instead and sends nothing; 0 is ignored.
void UserInfoWindow::show(std::int32_t uid) {
    if (uid == 0)
        return;
    if (uid == me->uid) {
        show(me);
        return;
    }
    UserInfoWindow* window = instance();
    if (!window || window->alreadyShows(uid))
        return;
    // Sets _uid before the request goes out, as onMsgUserInfo accepts only a reply that carries
    // it.
    window->reset(uid);
    msg_c2g_get_user_info request;
    request.set_uid(uid);
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 0, &request);
    // A profile may take its time; the player closes the window to give up.
    Loading::show(window, 0, false, nullptr);
    window->open();
}

// Counted as shown from the start of its fade, so that a second touch in the same frame
// finds the profile already open.
void UserInfoWindow::open() {
    fadeIn();
    setVisible(true);
}

// Switches the tab without opening the window. It belongs after show, because reset goes back to
// the information tab and would undo the choice.
void UserInfoWindow::showGift() {
    UserInfoWindow* window = instance();
    if (!window)
        return;
    window->_tabs[kGift].setChecked(true);
    window->showTab(kGift);
}

// Clears the window and its views for the profile of uid. The record is dropped, so friend and
// reward replies have no effect until update sets a new one.
void UserInfoWindow::reset(std::int32_t uid) {
    _uid = uid;
    _record = nullptr;
    if (_userName)
        _userName->setString("");
    if (_userId)
        _userId->setString("ID:0");
    _tabs[kInfo].setChecked(true);
    showTab(kInfo);
    if (_newAchievement)
        _newAchievement->setVisible(false);
    if (_info)
        _info->reset(uid);
    if (_fortune)
        _fortune->reset();
    if (_achievement)
        _achievement->reset();
    if (_gift)
        _gift->reset();
}

// Hands one record to the window and its views, which share it and do not copy it here: a likeTime
// counted down in the information tab changes the same object. The window keeps a reference of its
// own for the badge and for matching replies.
void UserInfoWindow::update(UserInfo* record) {
    if (!record)
        return;
    _record = engine::RefPtr<UserInfo>(record);
    _uid = record->uid;
    if (_userName)
        _userName->setString(record->nickname);
    if (_userId)
        _userId->setString("ID:" + Utility::dashDivide(record->uid));
    showBadge();
    if (_info)
        _info->update(record);
    if (_fortune)
        _fortune->update(record);
    if (_achievement)
        _achievement->update(record);
    if (_gift)
        _gift->update(record);
}

// Only the local player collects rewards.
void UserInfoWindow::showBadge() {
    if (_newAchievement && _record)
        _newAchievement->setVisible(_record->uid == me->uid &&
                                    Achievements::instance().anyGetable(_record->achievements));
}

// ---- tabs ----

void UserInfoWindow::showTab(Tab tab) {
    for (int i = 0; i < kTabCount; ++i) {
        if (_views[i])
            _views[i]->setVisible(i == tab);
    }
}

// The tab handlers act only on the touch event that touchEnded accepts, so one press switches
// once.
void UserInfoWindow::onBtnInfo(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(kInfo);
}

void UserInfoWindow::onBtnFortune(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(kFortune);
}

void UserInfoWindow::onBtnAchievement(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(kAchievement);
}

void UserInfoWindow::onBtnGift(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(kGift);
}

void UserInfoWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        close();
}

// The wait for a profile is started with a timeout of 0, so closing has to end it. _uid and
// _record stay as they are until the next reset.
void UserInfoWindow::close() {
    Loading::hide(this);
    fadeOut();
}

// ---- replies ----

void UserInfoWindow::onMsgUserInfo(const tagNetPacketHead* head) {
    msg_user_info info;
    // A profile asked for by another screen, or of a player no longer shown, is not ours; the
    // own record is the player model itself.
    if (!parseBody(head, info) || info.uid() != _uid || _uid == me->uid)
        return;
    // Hidden only after the checks. If player 1001 was asked for and 1002 is shown now, the reply
    // for 1001 is dropped above and the wait for 1002 goes on.
    Loading::hide(this);
    // A fresh record for each reply; update takes a reference, so it outlives this local one.
    auto record = UserInfo::create();
    record->update(info);
    update(record.get());
}

// Changes the label only, and only when the message carries a nickname; the record is not written
// here.
void UserInfoWindow::onMsgSetUserInfo(const tagNetPacketHead* head) {
    msg_g2c_set_user_info profile;
    if (!_record || _record->uid != me->uid || !parseBody(head, profile))
        return;
    if (profile.has_nickname() && _userName)
        _userName->setString(profile.nickname());
}

// Closes the profile of the player just added. The friend buttons are chosen in reset and update,
// so the next opening shows the other one. A reply about another player leaves the window open.
void UserInfoWindow::onMsgAddFriend(const tagNetPacketHead* head) {
    msg_friend added;
    if (_record && parseBody(head, added) && added.uid() == _record->uid)
        close();
}

void UserInfoWindow::onMsgDelFriend(const tagNetPacketHead* head) {
    msg_w2c_del_friend removed;
    if (_record && parseBody(head, removed) && removed.uid() == _record->uid)
        close();
}

// Worked out anew instead of just hidden, since another reward may still be waiting.
void UserInfoWindow::onMsgAchievementGetReward(const tagNetPacketHead*) { showBadge(); }

void UserInfoWindow::onEnter() {
    PopupWindow::onEnter();
    _handlers.add(this, kHandlers);
}

// Handlers go first, so no reply reaches the window once its record is released.
void UserInfoWindow::onExit() {
    _handlers.clear();
    _record = nullptr;
    PopupWindow::onExit();
}
