// Sections: creation · the item · selection · the giver.

#include "windows/GiftItemView.h"

#include "core/Utility.h"
#include "ui/LayoutContent.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

using engine::ui::Helper;
using engine::ui::Widget;

// ---- creation ----

engine::RefPtr<GiftItemView> GiftItemView::create() {
    engine::RefPtr<GiftItemView> view(new GiftItemView());
    view->init();
    return view;
}

// The searches are nested because names repeat: both the chip and the gold panel hold a "Label",
// and each search must start from its own panel.
bool GiftItemView::init() {
    Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    _background = Helper::seekWidgetByName<engine::ui::ImageView>(root, "Gift");
    _iconFrame = Helper::seekWidgetByName(root, "Icon_Frame");
    _icon = Helper::seekWidgetByName<engine::ui::ImageView>(_iconFrame, "Icon");
    _name.wrap(root, "Name");
    _desc.wrap(root, "Desc");
    _properties = Helper::seekWidgetByName(root, "Item_Properties");
    _chip = Helper::seekWidgetByName(_properties, "Chip");
    _chipLabel = Helper::seekWidgetByName<engine::ui::Text>(_chip, "Label");
    _gold = Helper::seekWidgetByName(_properties, "Gold");
    _goldLabel = Helper::seekWidgetByName<engine::ui::Text>(_gold, "Label");
    _labelTime = Helper::seekWidgetByName<engine::ui::Text>(_properties, "LabelTime");
    _giver = Helper::seekWidgetByName(root, "Giver");
    _face = Helper::seekWidgetByName<engine::ui::ImageView>(_giver, "Face");
    _nickName = Helper::seekWidgetByName<engine::ui::Text>(_giver, "NickName");
    if (_background) {
        _background->setTouchEnabled(true);
        _background->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onTouchItem(sender, type); });
    }
    if (_face) {
        _face->setTouchEnabled(true);
        _face->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onTouchFace(sender, type); });
    }
    return true;
}

// The set holds plain pointers, so a view must leave it before it dies, even if onExit() never
// ran; erasing an absent view does nothing.
GiftItemView::~GiftItemView() { _selectableViews.erase(this); }

void GiftItemView::onExit() {
    // Once out of the scene, the view no longer takes part in the shop's selection.
    _selectableViews.erase(this);
    releaseAnimatedIcon();
    engine::ui::Layout::onExit();
}

// ---- the item ----

bool GiftItemView::setBasicInfo(std::int32_t itemId, Item& item) {
    // The lookup comes first so that an unknown item leaves the view as it was.
    if (!Items::instance().getItem(itemId, item))
        return false;
    _itemId = itemId;
    // The view may already show an item; without this, its animated icon would stay on top of the
    // new one.
    releaseAnimatedIcon();
    // A picture name containing "json" is a layout to be animated; any other name is loaded as a
    // plain texture into _icon.
    if (item.picture.find("json") == std::string::npos) {
        Helper::setVisible(_icon, true);
        if (_icon)
            _icon->loadTexture(item.picture);
    } else if (auto animated = engine::ui::LayoutReader::load(item.picture); animated && _iconFrame) {
        Helper::setVisible(_icon, false);
        // The animated icon copies the anchor, position and size of the hidden static one, so it
        // appears in the same place.
        if (_icon) {
            animated->setAnchorPoint(_icon->getAnchorPoint());
            animated->setPosition(_icon->getPosition());
            animated->setContentSize(_icon->getContentSize());
        }
        _iconFrame->addChild(animated);
        animated->playLayoutAnimation(kIconAnimation, true);
        // Kept so that releaseAnimatedIcon() can find it when the item changes or the view leaves
        // the scene.
        _animatedIcon = animated;
    }
    // Item 12 takes its texts from "gi_name_12" and "gi_desc_12"; being keys, they follow a
    // language switch.
    _name.setLocalString("gi_name_" + std::to_string(itemId));
    _desc.setLocalString("gi_desc_" + std::to_string(itemId));
    return true;
}

void GiftItemView::releaseAnimatedIcon() {
    if (!_animatedIcon)
        return;
    // The animations are released while the widget is still attached and referenced; the reference
    // goes last.
    _animatedIcon->releaseLayoutAnimations();
    _animatedIcon->removeFromParent();
    _animatedIcon = nullptr;
}

void GiftItemView::setItem(std::int32_t itemId, SelectCallback onSelect) {
    Item item;
    if (!setBasicInfo(itemId, item))
        return;
    Helper::setVisible(_giver, false);
    Helper::setVisible(_properties, true);
    // A positive chip price wins even if the item also has a gold price; otherwise the gold price
    // is shown.
    const bool forChips = item.chipPrice > 0;
    Helper::setVisible(_chip, forChips);
    Helper::setVisible(_gold, !forChips);
    if (forChips)
        Helper::setText(_chipLabel, Utility::forShort(item.chipPrice));
    else
        Helper::setText(_goldLabel, Utility::forShort(item.goldPrice));
    // Integer division shows whole units of 60 only: a duration of 150 gives 2, and 59 gives 0.
    Helper::setText(_labelTime, std::to_string(item.duration / 60));
    _selectable = true;
    _onSelect = std::move(onSelect);
    // Inserting a view that is already in the set changes nothing, so setItem() may be called
    // again on the same view.
    _selectableViews.insert(this);
}

// ---- selection ----

void GiftItemView::onTouchItem(Widget*, Widget::TouchEventType type) {
    // Only the shop form of setItem() sets _selectable, so a view used just for a received gift
    // ignores this touch.
    if (!touchEnded(type) || !_selectable)
        return;
    // Only views marked as selected are changed, which avoids reloading the background of every
    // item in the shop.
    for (GiftItemView* other : _selectableViews) {
        if (other != this && other->_selected)
            other->select(false);
    }
    select(true);
    // Called after the selection has settled, so the callback sees this view as the selected one.
    // Touching an item that is already selected calls it again.
    if (_onSelect)
        _onSelect(_itemId);
}

void GiftItemView::select(bool selected) {
    _selected = selected;
    if (_background)
        _background->loadTexture(selected ? kBackgroundSelected : kBackground);
}

// Clears the marks without calling any selection callback, so the owner of the list must reset its
// own choice.
void GiftItemView::deselectAll() {
    for (GiftItemView* view : _selectableViews)
        view->select(false);
}

// ---- the giver ----

void GiftItemView::setItem(std::int32_t itemId, std::int32_t giverUid, const std::string& giverNickname,
                           std::int32_t giverFace, std::int32_t giverSex) {
    Item item;
    if (!setBasicInfo(itemId, item))
        return;
    // The price panel and the giver panel exclude each other; the shop form of setItem() switches
    // them the other way round.
    Helper::setVisible(_properties, false);
    Helper::setVisible(_giver, true);
    Utility::loadFace(giverSex, giverFace, _face);
    Helper::setText(_nickName, giverNickname);
    // Kept for onTouchFace(), which opens the profile of this player.
    _giverUid = giverUid;
}

void GiftItemView::onTouchFace(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        UserInfoWindow::show(_giverUid);
}
