#pragma once

#include "PB/message.pb.h"
#include "ui/ButtonWrapper.h"
#include "ui/PopupWindow.h"
#include "ui/TextWrapper.h"

#include "net/NetHandlers.h"
#include "net/NetPacketHead.h"

#include "engine/ui/ImageView.h"

#include <array>
#include <cstdint>
#include <vector>

// Invites up to three online friends who are not at the table into the room. Each opening
// asks the server for the friends online; each closing forgets the list and the choice.
class InviteWindow : public PopupWindow<InviteWindow, 10006> {
public:
    static constexpr const char* kLayout = "Invite.json";
    static constexpr const char* kFriendListHandler = "InviteWindow::onMsgGetFriendList";
    static constexpr int kRequestTimeout = 5;

    static void show();

    // Becoming visible asks for the friend list.
    void setVisible(bool visible) override;
    void onExit() override;

    // The uids of the entries shown, 0 for a free entry.
    std::vector<std::int32_t> entryUids() const;

private:
    friend class PopupWindow<InviteWindow, 10006>;

    struct Entry {
        std::int32_t uid = 0;
        engine::ui::Widget* widget = nullptr;
        engine::ui::ImageView* face = nullptr;
        TextWrapper name;
        engine::ui::Widget* checkMark = nullptr;
    };

    InviteWindow();
    void wrapEntry(engine::ui::Widget* layout, std::size_t index);
    void requestFriendList();
    void onRequestFriendListTimeout();
    void onMsgGetFriendList(const tagNetPacketHead* head, const msg_w2c_get_friend_list* parsed);
    void fillEntry(Entry& entry, std::int32_t uid, int sex, int face, const std::string& nickname);
    void onBtnPlayer(std::size_t index, engine::ui::Widget::TouchEventType type);
    void onBtnAll(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnInvite(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void refreshBtn();
    // What a closed window shows: no entry, no choice, nothing to press but close.
    void reset();

    static bool isSelected(const Entry& entry);
    static bool isShown(const Entry& entry);
    static void setSelected(Entry& entry, bool selected);
    static void setNodeVisible(engine::Node* node, bool visible);

    std::array<Entry, 3> _entries;
    engine::ui::Widget* _allOffline = nullptr;
    engine::ui::Widget* _allMark = nullptr;
    ButtonWrapper _btnClose;
    ButtonWrapper _btnAll;
    ButtonWrapper _btnInvite;
    bool _awaitingList = false;
    NetHandlers _handlers;
};
