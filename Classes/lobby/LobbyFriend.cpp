/*
 * Draws the friends grid from the Friend model and keeps it in step with three kinds of server
 * message. The packets serve as signals here: the handlers look at the result code at most, and
 * refresh rereads the model, so the model must be updated before they run. Handlers live from
 * onEnter to onExit, and setVisible starts a cycle by requesting the list.
 */
#include "lobby/LobbyFriend.h"

#include "common/ResultCodes.h"
#include "core/Friend.h"
#include "core/Utility.h"
#include "lobby/LobbyFriendView.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/TouchEnded.h"
#include "windows/AddFriendWindow.h"

#include "engine/ui/Button.h"

using engine::ui::Widget;

namespace {

const NetHandlers::Entry<LobbyFriend> kHandlers[] = {
    {ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, "LobbyFriend::onMsgGetFriendList", &LobbyFriend::onMsgGetFriendList},
    {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, "LobbyFriend::onMsgAddFriend", &LobbyFriend::onMsgAddFriend},
    {ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, "LobbyFriend::onMsgDelFriend", &LobbyFriend::onMsgDelFriend},
};

} // namespace

engine::RefPtr<LobbyFriend> LobbyFriend::create() {
    engine::RefPtr<LobbyFriend> panel(new LobbyFriend());
    panel->build();
    return panel;
}

void LobbyFriend::build() {
    _grid = GridView::create();
    addChild(_grid);
    auto addFriend = Utility::createButton(
        kAddFriendPicture, [this](Widget* sender, Widget::TouchEventType type) { onBtnAddFriend(sender, type); });
    addFriend->setName(kAddFriendTile);
    _grid->add(addFriend.get(), kTileCells, kTileCells);
}

void LobbyFriend::setVisible(bool visible) {
    engine::Layer::setVisible(visible);
    if (visible)
        Net::instance().send(ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST, common::code::kOnlineFriendList);
}

void LobbyFriend::refresh() {
    // Index 0 holds the add-friend tile placed by build, so clearing starts at 1 and refresh can
    // run repeatedly without losing it.
    _grid->removeRange(1, -1);
    for (const auto& [uid, info] : Friend::instance().friends()) {
        auto view = LobbyFriendView::create();
        view->setData(uid, info.sex, info.face, info.nickname, info.state);
        _grid->add(view.get(), kTileCells, kTileCells);
    }
}

void LobbyFriend::onBtnAddFriend(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        AddFriendWindow::show();
}

void LobbyFriend::onMsgGetFriendList(const tagNetPacketHead*) { refresh(); }

void LobbyFriend::onMsgAddFriend(const tagNetPacketHead* head) {
    // Other result codes leave the grid as it is.
    if (head->code == common::code::kFriendAdded)
        refresh();
}

void LobbyFriend::onMsgDelFriend(const tagNetPacketHead* head) {
    if (head->code == common::code::kFriendRemoved)
        refresh();
}

void LobbyFriend::onEnter() {
    engine::Layer::onEnter();
    _handlers.add(this, kHandlers);
    // Friend changes that arrived while the handlers were cleared drew nothing here, so the grid
    // is rebuilt on entry.
    refresh();
}

void LobbyFriend::onExit() {
    _handlers.clear();
    engine::Layer::onExit();
}
