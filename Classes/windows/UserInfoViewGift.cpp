/*
 * Fills the gift list of the profile from the shown player's record. The item views are made once
 * in build and kept in _items; an update empties the list and pushes back as many of them as there
 * are gifts to show, so a refresh makes no new views. While the layer is entered, a gift reply on
 * one's own profile runs update again on the record already held. onExit drops that record, so
 * update has to run again before a reply can refresh the list.
 */
#include "windows/UserInfoViewGift.h"

#include "common/ResultCodes.h"
#include "net/MessageIds.h"
#include "ui/LayoutContent.h"
#include "windows/GiftItemView.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"

engine::RefPtr<UserInfoViewGift> UserInfoViewGift::create() {
    engine::RefPtr<UserInfoViewGift> view(new UserInfoViewGift());
    view->build();
    return view;
}

bool UserInfoViewGift::build() {
    engine::ui::Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    _list = engine::ui::Helper::seekWidgetByName<engine::ui::ListView>(root, "GiftList");
    _noGifts = engine::ui::Helper::seekWidgetByName(root, "NoGifts");
    for (std::size_t i = 0; i < UserInfo::kMaxGifts; ++i)
        _items.push_back(GiftItemView::create());
    return true;
}

void UserInfoViewGift::update(UserInfo* record) {
    if (!record)
        return;
    _record = engine::RefPtr<UserInfo>(record);
    if (_noGifts)
        _noGifts->setVisible(record->gifts.empty());
    if (!_list)
        return;
    // Emptied before the loop, because the same item views are pushed again.
    _list->removeAllItems();
    const std::size_t shown = std::min(record->gifts.size(), _items.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const BagGiftItem& gift = record->gifts[i];
        _items[i]->setItem(gift.giftId, gift.fromPid, gift.fromNick, gift.fromFace, gift.fromSex);
        _list->pushBackCustomItem(_items[i]);
    }
}

// The pre-handler has put a received gift into the player model before this runs.
void UserInfoViewGift::onMsgBuyGift(const tagNetPacketHead* head) {
    if (head->code == common::code::kGiftHandedOver && _record && _record->uid == me->uid)
        update(_record.get());
}

void UserInfoViewGift::onEnter() {
    engine::Layer::onEnter();
    _handlers.add(this,
                  {ID1_CG, ID2_G2C_GIVE_GIFT_RES, "UserInfoViewGift::onMsgBuyGift", &UserInfoViewGift::onMsgBuyGift});
}

void UserInfoViewGift::onExit() {
    _handlers.clear();
    // _items still holds the views for the next update.
    if (_list)
        _list->removeAllItems();
    _record = nullptr;
    engine::Layer::onExit();
}
