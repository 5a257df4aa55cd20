#pragma once

#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/PopupWindow.h"

#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui

struct tagNetPacketHead;

// The gift shop: every gift of the catalogue, given to one player, or inside a room to every
// player of the room. The server charges and hands over; the window checks the price first.
class GiftShopWindow : public PopupWindow<GiftShopWindow, 10010> {
public:
    static constexpr const char* kLayout = "GiftShop.json";
    static constexpr int kBuyTimeout = 5;

    static void show(std::int32_t targetUid, const std::string& targetNickname);

    void loadItems();
    void onSelectItem(std::int32_t itemId);
    void updateButton();
    // False, after telling the player, when the chips or the gold do not cover the gift for
    // every receiver.
    bool checkPrice(bool toAll);

    void onBtnBuyOne(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBuyAll(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBuyGiftTimeout();
    void onMsgBuyGift(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    std::int32_t getTargetUid() const { return _targetUid; }
    std::int32_t getSelectedItem() const { return _selectedItem; }

private:
    friend class PopupWindow<GiftShopWindow, 10010>;

    GiftShopWindow();
    void enableButtons(bool enabled);
    void showBalance();
    void send(bool toAll);

    engine::ui::Text* _nickName = nullptr;
    engine::ui::Text* _chip = nullptr;
    engine::ui::Text* _gold = nullptr;
    engine::ui::ListView* _list = nullptr;
    ButtonWrapper _btnBuy;
    ButtonWrapper _btnBuyOne;
    ButtonWrapper _btnBuyAll;
    std::int32_t _targetUid = 0;
    std::int32_t _selectedItem = 0;
    NetHandlers _handlers;
};
