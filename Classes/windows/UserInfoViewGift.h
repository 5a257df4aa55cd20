#pragma once

#include "core/UserInfo.h"
#include "net/NetHandlers.h"

#include "engine/base/Layer.h"

#include <vector>

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui

class GiftItemView;
struct tagNetPacketHead;

// The gift tab of the profile: the gifts the shown player received, newest first, each with
// its giver.
class UserInfoViewGift : public engine::Layer {
public:
    static constexpr const char* kLayout = "UserInfoViewGift.json";

    static engine::RefPtr<UserInfoViewGift> create();

    // Nothing to clear: update fills the whole list.
    void reset() {}
    // Beside the frame update, which stays reachable.
    using engine::Node::update;
    void update(UserInfo* record);

    void onMsgBuyGift(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    UserInfoViewGift() = default;
    bool build();

    engine::ui::ListView* _list = nullptr;
    // Says so when the list is empty, which would look unfinished.
    engine::ui::Widget* _noGifts = nullptr;
    // Built once; the own list never holds more, and another player's beyond them is left out.
    std::vector<engine::RefPtr<GiftItemView>> _items;
    engine::RefPtr<UserInfo> _record;
    NetHandlers _handlers;
};
