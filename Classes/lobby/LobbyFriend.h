#pragma once

#include "net/NetHandlers.h"
#include "ui/GridView.h"

#include "engine/base/Layer.h"
#include "engine/ui/Widget.h"

struct tagNetPacketHead;

// The lobby's friends panel: a tile that adds a friend, then one face per friend in ascending
// id, dimmed while offline. The friend model is kept current by the pre-handlers; the panel
// asks for the list when shown and redraws it.
class LobbyFriend : public engine::Layer {
public:
    // Cells of every tile of the grid.
    static constexpr int kTileCells = 2;
    static constexpr const char* kAddFriendPicture = "GUI/Friend/AddFriend.png";
    // What scripts and tests touch.
    static constexpr const char* kAddFriendTile = "AddFriendTile";

    static engine::RefPtr<LobbyFriend> create();

    // Showing the panel asks the server for the list.
    void setVisible(bool visible) override;
    void refresh();
    void onBtnAddFriend(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void onMsgGetFriendList(const tagNetPacketHead* head);
    void onMsgAddFriend(const tagNetPacketHead* head);
    void onMsgDelFriend(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    GridView* getGrid() const { return _grid.get(); }

private:
    LobbyFriend() = default;
    void build();

    engine::RefPtr<GridView> _grid;
    NetHandlers _handlers;
};
