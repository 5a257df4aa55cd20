#pragma once

#include "core/UserInfo.h"
#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"

#include "engine/base/Layer.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class ImageView;
class LoadingBar;
class Text;
} // namespace engine::ui

struct tagNetPacketHead;

// The information tab of the profile: the shown player's figures, and the actions that fit
// whose profile it is (edit and recharge for one's own; friend, gift, like and join for
// another player's).
class UserInfoViewInfo : public engine::Layer {
public:
    static constexpr const char* kLayout = "UserInfoViewInfo.json";
    // Seconds before the same player may be liked again.
    static constexpr std::int32_t kLikeCoolDown = 3600;
    static constexpr int kRequestTimeout = 5;
    static constexpr const char* kDefaultFace = "GUI/Face/default.png";

    static engine::RefPtr<UserInfoViewInfo> create();

    // Sets the buttons for the profile about to be shown and blanks the figures.
    void reset(std::int32_t uid);
    // Beside the frame update, which stays reachable.
    using engine::Node::update;
    void update(UserInfo* record);

    void onBtnEdit(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnReport(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnRecharge(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnAddFriend(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnDelFriend(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBuyGift(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSendGift(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnLike(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnJoin(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void scheduleLikeTime(float dt);

    void onMsgAttrUpdate(const tagNetPacketHead* head);
    void onMsgSetUserInfo(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    const UserInfo* shown() const { return _record.get(); }

private:
    UserInfoViewInfo() = default;
    bool build();
    void wrapButtons(engine::ui::Widget* root);
    void findFields(engine::ui::Widget* root);
    void showOwnButtons();
    void showOthersButtons(bool enabled);
    void blankFields(bool own);
    void showRoom(const UserInfo& record);
    void showLikeTime();
    void startLikeCountdown();
    void stopLikeCountdown();
    void showGender(std::int32_t sex);
    bool showsMe() const;

    ButtonWrapper _edit;
    ButtonWrapper _report;
    ButtonWrapper _recharge;
    ButtonWrapper _addFriend;
    ButtonWrapper _delFriend;
    ButtonWrapper _buyGift;
    ButtonWrapper _getGift;
    ButtonWrapper _like;
    ButtonWrapper _join;
    engine::ui::Text* _likeTime = nullptr;
    engine::ui::Text* _vipLevel = nullptr;
    engine::ui::ImageView* _avatar = nullptr;
    engine::ui::Text* _levelNum = nullptr;
    engine::ui::LoadingBar* _levelBar = nullptr;
    engine::ui::Text* _chips = nullptr;
    engine::ui::Text* _gold = nullptr;
    engine::ui::Text* _likes = nullptr;
    engine::ui::Widget* _gender1 = nullptr;
    engine::ui::Widget* _gender2 = nullptr;
    engine::ui::Text* _birth = nullptr;
    engine::ui::Text* _city = nullptr;
    engine::ui::Text* _signature = nullptr;
    engine::ui::Widget* _on = nullptr;
    engine::ui::Widget* _off = nullptr;
    engine::ui::ImageView* _gameIcon = nullptr;
    engine::ui::Text* _roomChip = nullptr;

    std::int32_t _uid = 0;
    engine::RefPtr<UserInfo> _record;
    // Part of a second the countdown has not taken off yet.
    float _likeElapsed = 0;
    NetHandlers _handlers;
};
