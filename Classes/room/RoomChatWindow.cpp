/*
 * Fills a chat history from server messages and sends what the player types. Handlers registered
 * on entering feed incoming lines through onMsgChat into addLine, which keeps them in a fixed row
 * of labels; while the window is hidden the same line also goes to the banner. Sending cuts the
 * text to a byte limit and empties the input without touching the history, so a line shows up here
 * only through an incoming chat message.
 */
#include "room/RoomChatWindow.h"

#include "room/ChatBannerWindow.h"

#include "PB/message.pb.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/TouchEnded.h"

#include "engine/base/Director.h"

using engine::ui::Widget;

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them
// alone.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

RoomChatWindow::RoomChatWindow() {
    Widget* layout = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    if (!layout)
        return;
    placeNearTop(layout);
    for (std::size_t i = 0; i < kHistoryLines; ++i) {
        // Index 0 is the label Message1, index 8 is Message9. They stay hidden until addLine fills
        // them, so text from the layout does not show as chat.
        _lines[i].wrap(layout, "Message" + std::to_string(i + 1));
        if (_lines[i].getText())
            _lines[i].getText()->setVisible(false);
    }
    _input.wrap(layout, "ChatInput", nullptr);
    _input.setHint("room_hint_chat");
    _btnClose.wrap(layout, "Close", "",
                   [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    _btnSend.wrap(layout, "Send", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnSend(sender, type); });
}

// Above the on-screen keyboard, which covers the lower part of the screen while typing.
void RoomChatWindow::placeNearTop(Widget* layout) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = layout->getContentSize();
    // Avoids a division by zero; the layout then keeps its position.
    if (size.width <= 0)
        return;
    const float height = 0.95f * visible.width / size.width * size.height;
    layout->setPosition(visible.width / 2, visible.height - height / 2 - 20);
}

void RoomChatWindow::show() {
    RoomChatWindow* window = instance();
    if (window)
        Utility::fadeInNode(window, kFadeSeconds);
}

// Steps back from the end until the cut falls on the start of a character. With 51 bytes, a limit
// of 50 and a last character of three bytes at 48 to 50, length goes to 50, 49 and then 48,
// dropping that character whole.
std::string RoomChatWindow::cutToBytes(const std::string& text, std::size_t maxBytes) {
    std::size_t length = text.size();
    while (length > maxBytes) {
        --length;
        while (length > 0 && isContinuationByte(text[length]))
            --length;
    }
    return text.substr(0, length);
}

void RoomChatWindow::onEnter() {
    PopupWindow::onEnter();
    _handlers.add(this, {ID1_CG_ROOM, ID2_G2C_ROOM_CHAT, kChatHandler, &RoomChatWindow::onMsgChat});
}

void RoomChatWindow::onExit() {
    _handlers.clear();
    PopupWindow::onExit();
}

void RoomChatWindow::onMsgChat(const tagNetPacketHead* head, const msg_g2c_room_chat& chat) {
    const std::string line = chat.nickname() + ":" + chat.msg();
    addLine(line);
    if (!isVisible())
        ChatBannerWindow::show(line);
}

void RoomChatWindow::addLine(const std::string& line) {
    // When the labels are full, texts move up by one, lowest index first so that a text is read
    // before it is overwritten. The count drops from 9 to 8, and the new line goes into index 8.
    if (_lineCount >= kHistoryLines) {
        for (std::size_t i = 0; i + 1 < kHistoryLines; ++i)
            _lines[i].setString(_lines[i + 1].getText() ? _lines[i + 1].getText()->getString() : "");
        _lineCount = kHistoryLines - 1;
    }
    TextWrapper& label = _lines[_lineCount++];
    if (!label.getText())
        return;
    label.getText()->setVisible(true);
    label.setString(line);
}

void RoomChatWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    _input.setString("");
    fadeOut();
}

void RoomChatWindow::onBtnSend(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    const std::string text = _input.getStringValue();
    if (text.empty())
        return;
    msg_c2g_room_chat chat;
    chat.set_msg(cutToBytes(text, kMaxLineBytes));
    Net::instance().send(ID1_CG_ROOM, ID2_C2G_ROOM_CHAT, 0, &chat);
    _input.setString("");
}
