// Sections: creation · reset and update · buttons · the like countdown · updates from the server.

#include "windows/UserInfoViewInfo.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Friend.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PacketBody.h"
#include "ui/LayoutContent.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"
#include "windows/GiftShopWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UserInfoEditWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using engine::ui::Helper;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

// Key under which the countdown is scheduled and unscheduled. Both calls need the same string, or
// stopLikeCountdown would not find the timer.
constexpr const char* kLikeTimer = "UserInfoViewInfo::scheduleLikeTime";

// Indexed by the game number minus one in showRoom: game 1 takes the roulette logo, game 5 the
// Texas Hold'em one. The order therefore follows the game numbers. A picture for game 6 goes at
// the end, where std::size widens the accepted range by itself.
constexpr const char* kGameIcons[] = {
    "GUI/Lobby/Logo_Roulette.png", "GUI/Lobby/Logo_VideoPoker.png",  "GUI/Lobby/Logo_Baccarat.png",
    "GUI/Lobby/Logo_Slots.png",    "GUI/Lobby/Logo_TexasHoldem.png",
};

// A null label is skipped, so callers can pass fields that findFields did not fill.
void setText(Text* text, const std::string& value) {
    if (text)
        text->setString(value);
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

const std::string& text(const char* key) { return Strings::instance().val(key); }

} // namespace

// ---- creation ----

engine::RefPtr<UserInfoViewInfo> UserInfoViewInfo::create() {
    engine::RefPtr<UserInfoViewInfo> view(new UserInfoViewInfo());
    // The result is not looked at: without its layout the view still exists, with its widget
    // pointers left null.
    view->build();
    return view;
}

bool UserInfoViewInfo::build() {
    Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    wrapButtons(Helper::seekWidgetByName(root, "Btns"));
    findFields(Helper::seekWidgetByName(root, "Info"));
    return true;
}

// Binds the buttons to their member functions through one table. A new button needs a row here and
// a place in showOwnButtons and showOthersButtons, which between them decide what is visible and
// enabled.
void UserInfoViewInfo::wrapButtons(Widget* root) {
    const struct {
        ButtonWrapper& button;
        const char* name;
        void (UserInfoViewInfo::*action)(Widget*, Widget::TouchEventType);
    } buttons[] = {
        {_edit, "Edit", &UserInfoViewInfo::onBtnEdit},
        {_report, "Report", &UserInfoViewInfo::onBtnReport},
        {_recharge, "Recharge", &UserInfoViewInfo::onBtnRecharge},
        {_addFriend, "Add_Friend", &UserInfoViewInfo::onBtnAddFriend},
        {_delFriend, "Del_Friend", &UserInfoViewInfo::onBtnDelFriend},
        {_buyGift, "Buy_Gift", &UserInfoViewInfo::onBtnBuyGift},
        {_getGift, "Get_Gift", &UserInfoViewInfo::onBtnSendGift},
        {_like, "Like", &UserInfoViewInfo::onBtnLike},
        {_join, "Join", &UserInfoViewInfo::onBtnJoin},
    };
    for (const auto& each : buttons) {
        // Copied to a local so that the lambda takes the member pointer by value. The table is
        // gone when this method returns, while the lambda runs on later touches.
        auto action = each.action;
        each.button.wrap(root, each.name, "", [this, action](Widget* sender, Widget::TouchEventType type) {
            (this->*action)(sender, type);
        });
    }
    // The countdown label is sought under the buttons' root, hence here and not in findFields.
    _likeTime = Helper::seekWidgetByName<Text>(root, "LabelLikeTime");
}

void UserInfoViewInfo::findFields(Widget* root) {
    _vipLevel = Helper::seekWidgetByName<Text>(root, "VIPLevel");
    _avatar = Helper::seekWidgetByName<engine::ui::ImageView>(root, "Avatar");
    _levelNum = Helper::seekWidgetByName<Text>(root, "Level_Num");
    _levelBar = Helper::seekWidgetByName<engine::ui::LoadingBar>(root, "LevelBar");
    _chips = Helper::seekWidgetByName<Text>(root, "Chip_Label");
    _gold = Helper::seekWidgetByName<Text>(root, "Gold_Label");
    _likes = Helper::seekWidgetByName<Text>(root, "Like_Label");
    _gender1 = Helper::seekWidgetByName(root, "Gender_1");
    _gender2 = Helper::seekWidgetByName(root, "Gender_2");
    _birth = Helper::seekWidgetByName<Text>(root, "Birth_Label");
    _city = Helper::seekWidgetByName<Text>(root, "City_Label");
    _signature = Helper::seekWidgetByName<Text>(root, "Label_Signature");
    _on = Helper::seekWidgetByName(root, "ON");
    _off = Helper::seekWidgetByName(root, "OFF");
    _gameIcon = Helper::seekWidgetByName<engine::ui::ImageView>(root, "Game_Icon");
    _roomChip = Helper::seekWidgetByName<Text>(root, "Room_Chip_Label");
}

// ---- reset and update ----

bool UserInfoViewInfo::showsMe() const { return _uid == me->uid; }

// Prepares the tab for a profile whose record may still be on its way. _uid comes first because
// showsMe and the friend lookup read it. For another player the buttons appear at once but stay
// disabled until update brings the record they act on.
void UserInfoViewInfo::reset(std::int32_t uid) {
    _uid = uid;
    _record = nullptr;
    if (showsMe())
        showOwnButtons();
    else
        showOthersButtons(false);
    blankFields(showsMe());
    stopLikeCountdown();
    // Ends a wait that onBtnAddFriend or onBtnJoin may have put up for the previous profile.
    Loading::hide(this);
}

// Reached from reset alone. update does not touch one's own buttons, so reset has to come before
// it when the profile changes from another player's to one's own.
void UserInfoViewInfo::showOwnButtons() {
    for (ButtonWrapper* hidden : {&_report, &_addFriend, &_delFriend, &_getGift, &_like, &_join})
        hidden->setVisible(false);
    for (ButtonWrapper* shown : {&_edit, &_recharge, &_buyGift}) {
        shown->setVisible(true);
        shown->setEnabled(true);
    }
    // The profile is changed only from the lobby.
    _edit.setEnabled(!me->inRoom());
    Helper::setVisible(_likeTime, false);
}

// Runs twice for another player: from reset with false, then from update with true. The friend
// lookup goes by _uid and not by the record, so the right one of the two friend buttons already
// shows during the wait.
void UserInfoViewInfo::showOthersButtons(bool enabled) {
    for (ButtonWrapper* hidden : {&_edit, &_recharge, &_buyGift})
        hidden->setVisible(false);
    const bool isFriend = Friend::instance().hasFirend(_uid);
    _addFriend.setVisible(!isFriend);
    _delFriend.setVisible(isFriend);
    for (ButtonWrapper* shown : {&_report, &_getGift, &_like, &_join})
        shown->setVisible(true);
    Helper::setVisible(_likeTime, true);
    _report.setEnabled(false);
    for (ButtonWrapper* social : {&_addFriend, &_delFriend, &_getGift, &_like})
        social->setEnabled(enabled);
    // Joining needs a shown player who is in a room and a viewer who is not. _record is tested
    // before it is read, since reset clears it before calling this.
    _join.setEnabled(enabled && !me->inRoom() && _record && _record->inRoom());
}

// Neutral values, so that no figures of the previous player stand beside the new name while the
// reply is awaited.
void UserInfoViewInfo::blankFields(bool own) {
    for (Text* zero : {_vipLevel, _levelNum, _chips, _gold, _likes})
        setText(zero, "0");
    if (_avatar)
        _avatar->loadTexture(kDefaultFace);
    if (_levelBar)
        _levelBar->setPercent(0);
    showGender(2);
    for (Text* empty : {_birth, _city, _signature})
        setText(empty, "");
    Helper::setVisible(_on, false);
    Helper::setVisible(_off, true);
    if (!own)
        setText(_likeTime, "0");
}

// Fills the tab and keeps the record, because the buttons act on it later and the countdown writes
// into its likeTime. _record and _uid are set before showOthersButtons, which reads both to decide
// on the friend and join buttons. A null record leaves the tab as it was.
void UserInfoViewInfo::update(UserInfo* record) {
    if (!record)
        return;
    _record = engine::RefPtr<UserInfo>(record);
    _uid = record->uid;
    if (!showsMe())
        showOthersButtons(true);
    setText(_vipLevel, decimal(record->vipLevel));
    Utility::loadFace(record->sex, record->face, _avatar);
    setText(_levelNum, decimal(record->level));
    if (_levelBar)
        _levelBar->setPercent(Config::expPercentage(record->level, record->exp));
    setText(_chips, Utility::forShort(record->chips));
    setText(_gold, Utility::forShort(record->gold));
    setText(_likes, Utility::forShort(record->like));
    showGender(record->sex);
    setText(_birth, record->birthday);
    setText(_city, record->city);
    setText(_signature, record->signature);
    showRoom(*record);
    if (!showsMe())
        startLikeCountdown();
}

// Sex 2 shows _gender1 and sex 1 shows _gender2; another value hides both.
void UserInfoViewInfo::showGender(std::int32_t sex) {
    Helper::setVisible(_gender1, sex == 2);
    Helper::setVisible(_gender2, sex == 1);
}

// A player in no game keeps the icon and the minimum of the last one shown.
void UserInfoViewInfo::showRoom(const UserInfo& record) {
    Helper::setVisible(_on, record.inRoom());
    Helper::setVisible(_off, !record.inRoom());
    // Keeps the index inside kGameIcons. A game number of 6 would leave the old icon in place but
    // still get its minimum bet below, where any number above 0 counts.
    if (record.game >= 1 && record.game <= static_cast<std::int32_t>(std::size(kGameIcons)) && _gameIcon)
        _gameIcon->loadTexture(kGameIcons[record.game - 1]);
    if (record.game > 0)
        setText(_roomChip,
                text("room_min_bet") + decimal(Config::roomMinBet(record.game, record.roomSubType, record.roomLevel)));
}

// ---- buttons ----

void UserInfoViewInfo::onBtnEdit(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        UserInfoEditWindow::show();
}

// Reports have no handling on the server yet, so the button stays disabled.
void UserInfoViewInfo::onBtnReport(Widget*, Widget::TouchEventType) {}

void UserInfoViewInfo::onBtnRecharge(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        ShopWindow::show();
}

void UserInfoViewInfo::onBtnAddFriend(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || !_record || Friend::instance().hasFirend(_record->uid))
        return;
    // Copied now, so that the answer to the question concerns the player shown at the touch, even
    // if _record has been cleared or replaced by then.
    const std::int32_t uid = _record->uid;
    MessageWindow::showKey("friend_add_confirm", [this, uid](bool ok) {
        if (!ok)
            return;
        msg_c2w_add_friend request;
        request.set_uid(uid);
        Net::instance().send(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND, 0, &request);
        Loading::show(this, kRequestTimeout, false, nullptr);
    });
}

// The mirror of onBtnAddFriend: it goes on only for a present friend. It shows no wait, so its
// callback needs the uid alone and not this view.
void UserInfoViewInfo::onBtnDelFriend(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || !_record || !Friend::instance().hasFirend(_record->uid))
        return;
    const std::int32_t uid = _record->uid;
    MessageWindow::showKey("friend_del_confirm", [uid](bool ok) {
        if (!ok)
            return;
        msg_c2w_del_friend request;
        request.set_uid(uid);
        Net::instance().send(ID1_CW_FRIEND, ID2_C2W_DEL_FRIEND, 0, &request);
    });
}

void UserInfoViewInfo::onBtnBuyGift(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        GiftShopWindow::show(me->uid, me->nickname);
}

// Bound to the _getGift button, which shows on other players' profiles; the shown player is the
// receiver. onBtnBuyGift opens the same shop with oneself as the receiver.
void UserInfoViewInfo::onBtnSendGift(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type) && _record)
        GiftShopWindow::show(_record->uid, _record->nickname);
}

void UserInfoViewInfo::onBtnLike(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || !_record)
        return;
    // While the cool-down runs, the touch only tells how long is left, in whole minutes between
    // two pieces of text: 1800 seconds give 30, and 1799 give 29.
    if (_record->likeTime >= 1) {
        char minutes[16];
        std::snprintf(minutes, sizeof minutes, "%i", _record->likeTime / 60);
        MessageWindow::show(text("ui_like_time_wait_0") + minutes + text("ui_like_time_wait_1"));
        return;
    }
    // The cool-down starts here without waiting for an answer, so a second touch finds likeTime at
    // 3600 and gets the message above instead of sending again. No timer is started, as update
    // already runs one for another player's profile.
    _record->likeTime = kLikeCoolDown;
    showLikeTime();
    msg_c2g_like request;
    request.set_uid(_record->uid);
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_LIKE, 0, &request);
}

// The lobby answers the room entry, as for a room chosen there.
void UserInfoViewInfo::onBtnJoin(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || !_record)
        return;
    // Checked before sending, so that too few chips cost no request. Exactly the minimum is
    // enough: with a minimum of 1000, 1000 chips pass and 999 do not.
    if (me->chips < Config::roomMinBet(_record->game, _record->roomSubType, _record->roomLevel)) {
        MessageWindow::showKey("room_enter_chips_insufficient");
        return;
    }
    msg_c2g_enter_room_req request;
    request.set_game(_record->game);
    request.set_roomsubtype(_record->roomSubType);
    request.set_roomlv(_record->roomLevel);
    request.set_roomid(_record->roomId);
    Net::instance().send(ID1_CG, ID2_C2G_ENTER_ROOM_REQ, common::code::kEnterRoomInvited, &request);
    Loading::show(this, kRequestTimeout, true, nullptr);
}

// ---- the like countdown ----

void UserInfoViewInfo::startLikeCountdown() {
    // A fraction left from the previous countdown must not count towards this one.
    _likeElapsed = 0;
    showLikeTime();
    schedule([this](float dt) { scheduleLikeTime(dt); }, 1.0f, kLikeTimer);
}

void UserInfoViewInfo::stopLikeCountdown() { unschedule(kLikeTimer); }

// Takes whole seconds off likeTime and carries the fraction over, so that late ticks do not make
// the countdown drift. With 0.5 carried and a dt of 1.25, the sum is 1.75: likeTime goes from 3600
// to 3599 and 0.75 stays for the next tick. The result stops at 0, which is what lets onBtnLike
// send again.
void UserInfoViewInfo::scheduleLikeTime(float dt) {
    if (!_record)
        return;
    _likeElapsed += dt;
    const auto whole = static_cast<std::int32_t>(_likeElapsed);
    _likeElapsed -= static_cast<float>(whole);
    _record->likeTime = std::max(_record->likeTime - whole, 0);
    showLikeTime();
}

// Whole minutes, rounded down: 3600 seconds show as (60), 3599 as (59).
void UserInfoViewInfo::showLikeTime() {
    if (!_record)
        return;
    setText(_likeTime, "(" + decimal(_record->likeTime / 60) + ")");
}

// ---- updates from the server ----

void UserInfoViewInfo::onMsgAttrUpdate(const tagNetPacketHead* head) {
    msg_g2c_attr_update update;
    if (!showsMe() || !_record || !parseBody(head, update) || update.playerid() != static_cast<std::uint32_t>(me->uid))
        return;
    switch (update.attr()) {
    case exps:
        if (_levelBar)
            _levelBar->setPercent(Config::expPercentage(me->level, me->exp));
        break;
    case level: setText(_levelNum, decimal(me->level)); break;
    case chip: setText(_chips, Utility::forShort(me->chips)); break;
    case gold: setText(_gold, Utility::forShort(me->gold)); break;
    case like: setText(_likes, Utility::forShort(me->like)); break;
    case viplevels: setText(_vipLevel, decimal(me->vipLevel)); break;
    default: break;
    }
}

// Shows the changed parts of one's own profile from the message itself. A field the message does
// not carry keeps its text, so each one is tested with its has_ method. The nickname is not shown
// here; UserInfoWindow handles it from the same message.
void UserInfoViewInfo::onMsgSetUserInfo(const tagNetPacketHead* head) {
    msg_g2c_set_user_info profile;
    if (!showsMe() || !_record || !parseBody(head, profile))
        return;
    if (profile.has_face())
        Utility::loadFace(_record->sex, profile.face(), _avatar);
    if (profile.has_birthday())
        setText(_birth, profile.birthday());
    if (profile.has_sex())
        showGender(profile.sex());
    if (profile.has_city())
        setText(_city, profile.city());
    if (profile.has_signature())
        setText(_signature, profile.signature());
}

// Handlers live from onEnter to onExit, so messages reach the view only while it is entered.
void UserInfoViewInfo::onEnter() {
    engine::Layer::onEnter();
    _handlers.add(this, {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, "UserInfoViewInfo::onMsgAttrUpdate",
                         &UserInfoViewInfo::onMsgAttrUpdate});
    _handlers.add(this, {ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, "UserInfoViewInfo::onMsgSetUserInfo",
                         &UserInfoViewInfo::onMsgSetUserInfo});
}

// Neither the record nor the countdown comes back with onEnter; the next update restores both.
void UserInfoViewInfo::onExit() {
    _handlers.clear();
    stopLikeCountdown();
    _record = nullptr;
    engine::Layer::onExit();
}
