#pragma once

#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/PopupWindow.h"

#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

struct tagNetPacketHead;

// Asks the server to befriend a player by the id the player types; the answer's message
// comes from the reply's pre-handler, and any answer closes the window.
class AddFriendWindow : public PopupWindow<AddFriendWindow, 10005> {
public:
    static constexpr const char* kLayout = "FriendAdd.json";
    static constexpr int kAddTimeout = 5;

    static void show();
    // The id typed, with dashes and blanks taken out; 0 when no id is left.
    static std::int32_t typedUid(std::string text);

    void onBtnAddFriend(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onAddFriendTimeout();
    void onMsgAddFriend(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    friend class PopupWindow<AddFriendWindow, 10005>;

    AddFriendWindow();
    void close();

    engine::ui::Widget* _myUid = nullptr;
    InputWrapper _friendUid;
    ButtonWrapper _btnAddFriend;
    NetHandlers _handlers;
};
