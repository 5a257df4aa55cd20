/*
 * Declares a popup that pairs each tab's button with its view through one enum, whose values index
 * both arrays. A caller opens it with a record it already has or with a bare uid, and the window
 * keeps the uid and the record it shows side by side. The onMsg methods take the replies of the
 * server through the handler list that the window owns.
 */
#pragma once

#include "core/UserInfo.h"
#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/PopupWindow.h"

#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Text;
} // namespace engine::ui

// Forward declarations are enough because the members are plain pointers; code that calls into a
// view needs its full header.
class UserInfoViewAchievement;
class UserInfoViewFortune;
class UserInfoViewGift;
class UserInfoViewInfo;
struct tagNetPacketHead;

// A player's profile in four tabs (information, fortune, achievements, gifts): the local
// player's own record, or another player's fetched from the server.
class UserInfoWindow : public PopupWindow<UserInfoWindow, 10001> {
public:
    static constexpr const char* kLayout = "UserInfo.json";
    static constexpr std::int32_t kTabGroup = 5;

    // Nothing when the visible window already shows that player.
    static void show(UserInfo* record);
    static void show(std::int32_t uid);
    static void showGift();

    void reset(std::int32_t uid);
    // Beside the frame update, which stays reachable.
    using engine::Node::update;
    void update(UserInfo* record);

    void onBtnInfo(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnFortune(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnAchievement(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnGift(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void onMsgUserInfo(const tagNetPacketHead* head);
    void onMsgSetUserInfo(const tagNetPacketHead* head);
    void onMsgAddFriend(const tagNetPacketHead* head);
    void onMsgDelFriend(const tagNetPacketHead* head);
    void onMsgAchievementGetReward(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    std::int32_t shownUid() const { return _uid; }

private:
    friend class PopupWindow<UserInfoWindow, 10001>;
    // The values are array indices from 0 to 3. kTabCount has to stay last, since it sizes _tabs
    // and _views.
    enum Tab { kInfo, kFortune, kAchievement, kGift, kTabCount };

    UserInfoWindow();
    void wrapTabs(engine::ui::Widget* root);
    void buildViews(engine::ui::Widget* root);
    void showTab(Tab tab);
    bool alreadyShows(std::int32_t uid) const;
    void open();
    void showBadge();
    void close();

    engine::ui::Text* _userName = nullptr;
    engine::ui::Text* _userId = nullptr;
    engine::ui::Widget* _newAchievement = nullptr;
    std::array<ButtonWrapper, kTabCount> _tabs;
    // The braces start every entry at null, as a bare std::array of pointers would hold
    // indeterminate values.
    std::array<engine::Node*, kTabCount> _views{};
    UserInfoViewInfo* _info = nullptr;
    UserInfoViewFortune* _fortune = nullptr;
    UserInfoViewAchievement* _achievement = nullptr;
    UserInfoViewGift* _gift = nullptr;
    std::int32_t _uid = 0;
    // A counted reference, so the record stays alive for as long as the window holds it.
    engine::RefPtr<UserInfo> _record;
    NetHandlers _handlers;
};
