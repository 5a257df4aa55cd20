/*
 * Shows the capacity of the free-chips store and walks the player through upgrading it. show()
 * asks the server for the capacity and opens the window; the reply reaches onMsgFreeChips, and
 * showCapacity stores it in _capacity and fills the labels from the matching table row. A press on
 * the upgrade button prices _capacity through needGold, asks for confirmation and then sends the
 * request behind a loading indicator. The upgrade's reply changes neither _capacity nor the
 * labels. Replies are listened for between onEnter and onExit.
 */
#include "windows/UpgradeCapacityWindow.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"

#include <limits>
#include <string>

using engine::ui::Widget;

namespace {

constexpr const char* kFreeChipsHandler = "UpgradeCapacityWindow::onMsgFreeChips";
constexpr const char* kUpgradeHandler = "UpgradeCapacityWindow::onMsgUpgradeCapacity";

// The free-chips query and its reply share this code; the collection's reply carries another.

// A code without a text of its own shows the box with the empty text.
const char* upgradeResult(std::uint16_t code) {
    switch (code) {
    case 13: return "uc_success";
    case 14: return "uc_failed";
    // The same text onBtnUpgrade shows when its local check fails, so a refusal reads alike from
    // either side.
    case 15: return "uc_gold_insufficient";
    case 16: return "uc_max_capacity";
    default: return "";
    }
}

engine::ui::Text* seekText(Widget* root, const char* name) {
    // Null when the layout has no such widget or it is not a Text; setNumber and setUnknown skip
    // null labels.
    return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, name));
}

void listen(Widget* root, const char* name, Widget::TouchCallback callback) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root, name)))
        button->addTouchEventListener(std::move(callback));
}

void setNumber(engine::ui::Text* label, std::int64_t value) {
    if (label)
        label->setString(std::to_string(value));
}

// A capacity the table does not know has no level, next capacity or price to show.
constexpr const char* kUnknown = "-";

void setUnknown(engine::ui::Text* label) {
    if (label)
        label->setString(kUnknown);
}

} // namespace

void UpgradeCapacityWindow::show() {
    Net::instance().send(ID1_CG, ID2_C2G_GET_FREE_CHIPS, common::code::kFreeChipsState);
    if (UpgradeCapacityWindow* window = instance())
        window->fadeIn();
}

UpgradeCapacityWindow::UpgradeCapacityWindow() {
    Widget* root = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    _labelLevel = seekText(root, "LabelLevel");
    _labelCurrentCapacity = seekText(root, "LabelCurrentCapacity");
    _labelNextCapacity = seekText(root, "LabelNextCapacity");
    _labelNeedGold = seekText(root, "LabelNeedGold");
    listen(root, "BtnClose", [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    listen(root, "BtnUpgrade", [this](Widget* sender, Widget::TouchEventType type) { onBtnUpgrade(sender, type); });
    // _capacity still holds its default of 888 here. This has to follow the label lookups, since
    // showCapacity skips labels that are null.
    showCapacity(_capacity);
}

void UpgradeCapacityWindow::onEnter() {
    PopupWindow::onEnter();
    registerHandlers();
}

void UpgradeCapacityWindow::onExit() {
    _handlers.clear();
    PopupWindow::onExit();
}

void UpgradeCapacityWindow::registerHandlers() {
    _handlers.add(this, {ID1_CG, ID2_G2C_GET_FREE_CHIPS, kFreeChipsHandler, &UpgradeCapacityWindow::onMsgFreeChips});
    _handlers.add(this, {ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY, kUpgradeHandler,
                         &UpgradeCapacityWindow::onMsgUpgradeCapacity});
}

bool UpgradeCapacityWindow::findRow(std::int32_t& level, std::int32_t& nextCapacity, std::int32_t& gold) const {
    // The table is keyed by 32 bits while _capacity has 64. Unchecked, a capacity of 3000000000
    // would wrap to -1294967296 in the cast and look up the wrong row.
    if (_capacity < 0 || _capacity > std::numeric_limits<std::int32_t>::max())
        return false;
    return Config::instance().getUpgradeCapacityInfo(static_cast<std::int32_t>(_capacity), level, nextCapacity, gold);
}

std::int32_t UpgradeCapacityWindow::needGold() const {
    std::int32_t level = 0;
    std::int32_t nextCapacity = 0;
    std::int32_t gold = 0;
    // Zero is a real price, that of the top row, so a missing row needs a value of its own.
    return findRow(level, nextCapacity, gold) ? gold : -1;
}

void UpgradeCapacityWindow::showCapacity(std::int64_t capacity) {
    // Must come before findRow, which reads _capacity and not the parameter; otherwise the row of
    // the previous capacity would be shown.
    _capacity = capacity;
    setNumber(_labelCurrentCapacity, capacity);
    std::int32_t level = 0;
    std::int32_t nextCapacity = 0;
    std::int32_t gold = 0;
    if (!findRow(level, nextCapacity, gold)) {
        setUnknown(_labelLevel);
        setUnknown(_labelNextCapacity);
        setUnknown(_labelNeedGold);
        return;
    }
    setNumber(_labelLevel, level);
    setNumber(_labelNextCapacity, nextCapacity);
    setNumber(_labelNeedGold, gold);
}

void UpgradeCapacityWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The player may close the window while an upgrade still waits for its reply.
    Loading::hide(this);
    fadeOut();
}

void UpgradeCapacityWindow::onBtnUpgrade(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    const std::int32_t need = needGold();
    // With a price of 800, 500 gold stops here, while exactly 800 goes on to the confirmation.
    if (me->gold < need) {
        MessageWindow::showKey("uc_gold_insufficient");
    } else if (need != 0) {
        MessageWindow::showKey("shop_buy_confirm", [this](bool ok) { onUpgradeConfirm(ok); });
    } else {
        // The top row costs nothing: there is no level above it.
        MessageWindow::showKey("uc_max_capacity");
    }
}

void UpgradeCapacityWindow::onUpgradeConfirm(bool ok) {
    if (!ok)
        return;
    // The request has no body: neither the capacity nor the price on show goes with it.
    Net::instance().send(ID1_CG, ID2_C2G_UPGRADE_FREE_CHIPS_CAPACITY, 0);
    Loading::show(this, kTimeout, false, nullptr);
}

void UpgradeCapacityWindow::onMsgFreeChips(const tagNetPacketHead* head, const msg_g2c_get_free_chips& state) {
    // A collection's reply arrives under the same message id; without this test it would overwrite
    // the capacity on show.
    if (head->code != common::code::kFreeChipsState)
        return;
    showCapacity(state.capacity());
}

// The labels wait for the next free-chips reply, which carries the capacity the server keeps.
void UpgradeCapacityWindow::onMsgUpgradeCapacity(const tagNetPacketHead* head) {
    Loading::hide(this);
    MessageWindow::showKey(upgradeResult(head->code));
}
