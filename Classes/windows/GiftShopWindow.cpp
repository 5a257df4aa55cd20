// Sections: creation · showing · choosing and paying · replies.

#include "windows/GiftShopWindow.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Items.h"
#include "core/Loading.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/Room.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"
#include "windows/GiftItemView.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

using engine::ui::Helper;
using engine::ui::Widget;

// ---- creation ----

GiftShopWindow::GiftShopWindow() {
    // The same closure goes to the layout loader and to Btn_Close, so whichever of them invokes it
    // ends in onBtnClose and its clean-up.
    const auto close = [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); };
    Widget* root = Utility::popupWindowFromJsonFile(this, kLayout, close);
    if (Widget* button = Helper::seekWidgetByName(root, "Btn_Close"))
        button->addTouchEventListener(close);
    _nickName = Helper::seekWidgetByName<engine::ui::Text>(root, "LabelNickName");
    _chip = Helper::seekWidgetByName<engine::ui::Text>(root, "LabelChip");
    _gold = Helper::seekWidgetByName<engine::ui::Text>(root, "LabelGold");
    _list = Helper::seekWidgetByName<engine::ui::ListView>(root, "GiftList");
    // Btn_Buy and Btn_BuyOne share this handler because both give to _targetUid alone;
    // updateButton shows one of the two at a time.
    const auto buyOne = [this](Widget* sender, Widget::TouchEventType type) { onBtnBuyOne(sender, type); };
    _btnBuy.wrap(root, "Btn_Buy", "", buyOne);
    _btnBuyOne.wrap(root, "Btn_BuyOne", "", buyOne);
    _btnBuyAll.wrap(root, "Btn_BuyAll", "",
                    [this](Widget* sender, Widget::TouchEventType type) { onBtnBuyAll(sender, type); });
    // No gift is chosen yet, so the buy buttons stay off until onSelectItem reports one.
    enableButtons(false);
    loadItems();
}

// Appends one view per catalogue item without clearing the list first, so it belongs in the
// constructor: a second call would show every gift twice.
void GiftShopWindow::loadItems() {
    if (!_list)
        return;
    // The catalogue is kept by id, so this is ascending.
    for (const auto& [id, item] : Items::instance().items()) {
        auto view = GiftItemView::create();
        view->setItem(id, [this](std::int32_t itemId) { onSelectItem(itemId); });
        _list->pushBackCustomItem(view);
    }
}

// Switches all three buttons, hidden ones included, so the state still fits the selection when
// updateButton swaps which of them are visible.
void GiftShopWindow::enableButtons(bool enabled) {
    for (ButtonWrapper* button : {&_btnBuy, &_btnBuyOne, &_btnBuyAll})
        button->setEnabled(enabled);
}

// ---- showing ----

void GiftShopWindow::show(std::int32_t targetUid, const std::string& targetNickname) {
    GiftShopWindow* window = instance();
    if (!window)
        return;
    // Must come before updateButton, which asks the room about this uid. The selection is not
    // touched here; onBtnClose has already reset it.
    window->_targetUid = targetUid;
    if (window->_nickName)
        window->_nickName->setString(targetNickname);
    window->showBalance();
    window->fadeIn();
    window->updateButton();
}

void GiftShopWindow::showBalance() {
    if (_chip)
        _chip->setString(Utility::forShort(me->chips));
    if (_gold)
        _gold->setString(Utility::forShort(me->gold));
}

void GiftShopWindow::updateButton() {
    // With the target seated in the player's own room, Btn_BuyOne and Btn_BuyAll appear; in every
    // other case Btn_Buy stands alone.
    const bool tableGift = me->inRoom() && Room::hasPlayer(_targetUid);
    _btnBuy.setVisible(!tableGift);
    _btnBuyOne.setVisible(tableGift);
    _btnBuyAll.setVisible(tableGift);
}

// ---- choosing and paying ----

void GiftShopWindow::onSelectItem(std::int32_t itemId) {
    _selectedItem = itemId;
    enableButtons(true);
}

// Compares the balances with the price times the number of receivers. A gift of 200 chips for 5
// players needs 1000: 999 is refused, exactly 1000 passes. An id the catalogue does not know
// returns false without a message.
bool GiftShopWindow::checkPrice(bool toAll) {
    Item item;
    if (!Items::instance().getItem(_selectedItem, item))
        return false;
    // Held in 64 bits so that the products below cannot overflow 32: 500,000,000 times 5 is
    // 2,500,000,000, past the 32-bit limit of 2,147,483,647.
    const auto receivers = static_cast<std::int64_t>(toAll ? Room::playerCount() : 1);
    if (me->chips < item.chipPrice * receivers) {
        MessageWindow::showKey("gift_buy_chips_insufficient");
        return false;
    }
    if (static_cast<std::int64_t>(me->gold) < static_cast<std::int64_t>(item.goldPrice) * receivers) {
        MessageWindow::showKey("gift_buy_gold_insufficient");
        return false;
    }
    return true;
}

void GiftShopWindow::onBtnBuyOne(Widget*, Widget::TouchEventType type) {
    // The touch type is tested first, since checkPrice may open a message and must not do so for
    // the earlier phases of a touch.
    if (touchEnded(type) && checkPrice(false))
        send(false);
}

void GiftShopWindow::onBtnBuyAll(Widget*, Widget::TouchEventType type) {
    // The room is asked again because the player may have left it since updateButton last chose
    // the buttons.
    if (touchEnded(type) && me->inRoom() && checkPrice(true))
        send(true);
}

// Without a receiver the server gives to every player of the room.
void GiftShopWindow::send(bool toAll) {
    msg_c2g_give_gift_req request;
    request.set_giftid(static_cast<std::uint32_t>(_selectedItem));
    if (!toAll)
        request.set_playerid(static_cast<std::uint32_t>(_targetUid));
    Net::instance().send(ID1_CG, ID2_C2G_GIVE_GIFT_REQ, 0, &request);
    // The indicator ends either with the reply in onMsgBuyGift or after kBuyTimeout seconds in
    // onBuyGiftTimeout.
    Loading::show(this, kBuyTimeout, false, [this] { onBuyGiftTimeout(); });
}

// Ends only the waiting. The request is not withdrawn, and a later reply is still shown while the
// handler is registered.
void GiftShopWindow::onBuyGiftTimeout() { Loading::hide(this); }

void GiftShopWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Highlight, selected id and buttons are reset together, so the window has nothing chosen when
    // it is shown again.
    GiftItemView::deselectAll();
    _selectedItem = 0;
    enableButtons(false);
    fadeOut();
}

// ---- replies ----

void GiftShopWindow::onMsgBuyGift(const tagNetPacketHead* head) {
    // Done for every code, so a reply that matches neither branch below still ends the wait,
    // silently.
    Loading::hide(this);
    if (head->code == common::code::kGiftBought) {
        MessageWindow::showKey("gift_buy_success");
        showBalance();
    }
    if (head->code == common::code::kGiftFailed)
        MessageWindow::showKey("gift_buy_failed");
}

void GiftShopWindow::onEnter() {
    PopupWindow::onEnter();
    // Registered from onEnter to onExit, so replies reach the window only while it is in the
    // scene.
    _handlers.add(this, {ID1_CG, ID2_G2C_GIVE_GIFT_RES, "GiftShopWindow::onMsgBuyGift", &GiftShopWindow::onMsgBuyGift});
}

void GiftShopWindow::onExit() {
    _handlers.clear();
    PopupWindow::onExit();
}
