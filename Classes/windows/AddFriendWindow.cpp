/*
 * Takes a typed player id, sends it as a friend request and waits for the reply. show() opens the
 * shared window with the player's own id on it, and onBtnAddFriend() validates the input before
 * sending. A reply closes the window through close(), while a timeout leaves it open with the
 * typed id still there. The reply handler is registered only between onEnter() and onExit().
 */
#include "windows/AddFriendWindow.h"

#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

using engine::ui::Helper;
using engine::ui::Widget;

AddFriendWindow::AddFriendWindow() {
    // One handler serves both the popup helper and the close button.
    const auto close = [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); };
    Widget* root = Utility::popupWindowFromJsonFile(this, kLayout, close);
    if (Widget* button = Helper::seekWidgetByName(root, "BtnClose"))
        button->addTouchEventListener(close);
    _myUid = Helper::seekWidgetByName(root, "MyUID");
    _friendUid.wrap(root, "TextFieldFriendUID", nullptr);
    _friendUid.setHint("friend_add_miss_id");
    _btnAddFriend.wrap(root, "BtnAddFriend", "",
                       [this](Widget* sender, Widget::TouchEventType type) { onBtnAddFriend(sender, type); });
}

void AddFriendWindow::show() {
    AddFriendWindow* window = instance();
    if (!window)
        return;
    if (auto* label = dynamic_cast<engine::ui::Text*>(window->_myUid))
        label->setString(Utility::dashDivide(me->uid));
    window->fadeIn();
}

// "ID" alone is what is left of the shown form "ID:123-456" with its number cut away.
std::int32_t AddFriendWindow::typedUid(std::string text) {
    // "123-456" becomes "123456" before it is converted, so an id can be typed in the dashed form.
    Utility::removeChars(text, "- ");
    if (text.empty() || text == "ID")
        return 0;
    return Utility::toInt32(text);
}

void AddFriendWindow::onBtnAddFriend(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    const std::int32_t uid = typedUid(_friendUid.getStringValue());
    // Zero stands for no id, so nothing is sent and the player is asked for one.
    if (uid == 0) {
        MessageWindow::showKey("friend_add_miss_id");
        return;
    }
    msg_c2w_add_friend request;
    request.set_uid(uid);
    Net::instance().send(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND, 0, &request);
    Loading::show(this, kAddTimeout, true, [this] { onAddFriendTimeout(); });
}

void AddFriendWindow::onAddFriendTimeout() {
    Loading::hide(this);
    MessageWindow::showKey("add_friend_timeout");
}

void AddFriendWindow::onMsgAddFriend(const tagNetPacketHead*) {
    // The handler stays registered while the window is hidden in the scene, so a late reply must
    // not start another fade-out.
    if (isVisible())
        close();
}

void AddFriendWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        close();
}

void AddFriendWindow::close() {
    // The window is reused, so without this the old id would reappear at the next show().
    _friendUid.setString("");
    Loading::hide(this);
    fadeOut();
}

void AddFriendWindow::onEnter() {
    PopupWindow::onEnter();
    _handlers.add(
        this, {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, "AddFriendWindow::onMsgAddFriend", &AddFriendWindow::onMsgAddFriend});
}

void AddFriendWindow::onExit() {
    // Dropped on leaving the scene, so that no reply is delivered to a window that has left it.
    _handlers.clear();
    PopupWindow::onExit();
}
