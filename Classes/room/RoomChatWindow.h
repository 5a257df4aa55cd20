#pragma once

#include "PB/message.pb.h"
#include "ui/ButtonWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/PopupWindow.h"
#include "ui/TextWrapper.h"

#include "net/NetHandlers.h"
#include "net/NetPacketHead.h"

#include <array>
#include <cstddef>
#include <string>

// The room's chat: the last nine lines of everyone in the room, oldest on top, and a line to
// send. The room builds it hidden when it is entered, so the history fills (and the banner
// tells of new lines) even while the window is closed.
class RoomChatWindow : public PopupWindow<RoomChatWindow, 10007> {
public:
    static constexpr const char* kLayout = "RoomChat.json";
    static constexpr const char* kChatHandler = "RoomChatWindow::onMsgChat";
    static constexpr std::size_t kHistoryLines = 9;
    static constexpr std::size_t kMaxLineBytes = 50;

    // Opens without the pop-up sound: chatting is not a new screen.
    static void show();

    // The first bytes of `text`, at most `maxBytes` of them, never ending inside a UTF-8
    // character.
    static std::string cutToBytes(const std::string& text, std::size_t maxBytes);

    void onEnter() override;
    void onExit() override;

    std::size_t lineCount() const { return _lineCount; }

private:
    friend class PopupWindow<RoomChatWindow, 10007>;

    RoomChatWindow();
    void placeNearTop(engine::ui::Widget* layout);
    void onMsgChat(const tagNetPacketHead* head, const msg_g2c_room_chat& chat);
    void addLine(const std::string& line);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSend(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    std::array<TextWrapper, kHistoryLines> _lines;
    std::size_t _lineCount = 0;
    InputWrapper _input;
    ButtonWrapper _btnClose;
    ButtonWrapper _btnSend;
    NetHandlers _handlers;
};
