// Sections: creation · showing and refreshing · tabs and pages · chips for gold ·
// gold through billing · receipts · replies and time-outs.

#include "windows/ShopWindow.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/io/UserDefault.h"
#include "engine/ui/Helper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using engine::ui::PageView;
using engine::ui::Widget;

namespace {

constexpr const char* kBuyHandler = "ShopWindow::onMsgBuy";
constexpr const char* kVerifyHandler = "ShopWindow::onMsgRechargeVerify";
constexpr const char* kAttrHandler = "ShopWindow::onMsgAttrUpdate";

constexpr const char* kPointCurrent = "GUI/VIP/Point_1.png";
constexpr const char* kPointOther = "GUI/VIP/Point_2.png";

// "Item01" .. "Item04" of the Gold panel, in order.
constexpr const char* kGoldProducts[ShopWindow::kGoldPackages] = {
    "com.tarvolinqueste.lumora.gold60",
    "com.tarvolinqueste.lumora.gold300",
    "com.tarvolinqueste.lumora.gold1280",
    "com.tarvolinqueste.lumora.gold6480",
};

// Turns the code of a buy reply into a text key for onMsgBuy; codes other than 40 to 43 give an
// empty key.
const char* buyReplyText(std::uint16_t code) {
    switch (code) {
    case 40: return "shop_buy_success";
    case 41: return "shop_buy_failed";
    case 42: return "shop_buy_item_gold_insufficient";
    case 43: return "shop_buy_item_not_exist";
    default: return "";
    }
}

const char* verifyReplyText(std::uint16_t code) {
    switch (code) {
    case common::code::kReceiptAccepted: return "shop_recharge_success";
    case common::code::kReceiptRefused: return "shop_recharge_failed";
    default: return "";
    }
}

engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

// Accepts a null root, so a panel missing from the layout yields null children instead of a crash.
// Callers have to expect null.
Widget* seek(engine::Node* root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

std::string itemName(int number) {
    // "Item01" takes 7 of the 8 bytes with its terminator; numbers up to three digits fit, longer
    // ones would be cut.
    char name[8];
    std::snprintf(name, sizeof name, "Item%02i", number);
    return name;
}

std::string decimal(std::int32_t value) { return std::to_string(value); }

} // namespace

// ---- creation ----

ShopWindow::ShopWindow() {
    Widget* root = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    if (Widget* close = seek(root, "Close"))
        close->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    _labelChip.wrap(root, "LabelChip");
    _labelGold.wrap(root, "LabelGold");
    // Has to run before wrapPackages and wrapVip, which look up their widgets inside the panels
    // found here.
    wrapTabs(root);
    wrapPackages();
    wrapVip();
    // Matches the tab button that wrapTabs checks at the start.
    showTab(_chipsPanel);
}

void ShopWindow::wrapTabs(Widget* root) {
    _chipsPanel = seek(root, "Chips");
    _goldPanel = seek(root, "Gold");
    _vipPanel = seek(root, "VIP");
    _btnChips.wrap(
        root, "BtnChips", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnChips(sender, type); },
        "GUI/Common/Title_L.png", "GUI/Common/Title_L_Select.png");
    _btnGold.wrap(
        root, "BtnGold", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnGold(sender, type); },
        "GUI/Common/Title_C.png", "GUI/Common/Title_C_Select.png");
    _btnVIP.wrap(
        root, "BtnVIP", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnVIP(sender, type); },
        "GUI/Common/Title_R.png", "GUI/Common/Title_R_Select.png");
    // The three buttons share one group, with the chips tab checked first. Tab buttons and panels
    // are separate state: showTab switches only the panels.
    _btnChips.setGroup(kTabGroup, true);
    _btnGold.setGroup(kTabGroup, false);
    _btnVIP.setGroup(kTabGroup, false);
}

void ShopWindow::wrapPackages() {
    // One handler serves every package of a kind; chipItemOf and productOf later work out from the
    // sender which one was pressed.
    const auto buyChips = [this](Widget* sender, Widget::TouchEventType type) { onBtnBuyChips(sender, type); };
    const auto recharge = [this](Widget* sender, Widget::TouchEventType type) { onBtnRechargeGold(sender, type); };
    for (int i = 0; i < kChipPackages; ++i) {
        // The array index is the item number less one: index 0 holds "Item01", which chipItemOf
        // reports as item 1. A missing widget stays null in its slot, so the others keep their
        // numbers.
        _chipItems[i] = seek(_chipsPanel, itemName(i + 1));
        if (_chipItems[i])
            _chipItems[i]->addTouchEventListener(buyChips);
    }
    for (int i = 0; i < kGoldPackages; ++i) {
        _goldItems[i] = seek(_goldPanel, itemName(i + 1));
        if (_goldItems[i])
            _goldItems[i]->addTouchEventListener(recharge);
    }
    _btnBuyMonthCard = seek(_goldPanel, "BtnBuyMonthCard");
    // The month card shares the gold packages' handler but not their array, so productOf tests for
    // it separately.
    if (_btnBuyMonthCard)
        _btnBuyMonthCard->addTouchEventListener(recharge);
    _monthCard.wrap(_goldPanel, "MonthCard", "GUI/Shop/MonthCard_BG_Text");
}

void ShopWindow::wrapVip() {
    _vipCurrLevel.wrap(_vipPanel, "vipCurrLevel");
    // The cast gives null both for a missing widget and for one of another type, so the single
    // null check in refresh covers both.
    _vipBar = dynamic_cast<engine::ui::LoadingBar*>(seek(_vipPanel, "vipBar"));
    _vipProgress.wrap(_vipPanel, "vipProgress");
    _vipLevelUpCostGold.wrap(_vipPanel, "vipLevelUpCostGold");
    _vipNextLevel.wrap(_vipPanel, "vipNextLevel");
    // The VIP level is not sold directly: this button leads to the gold tab through onBtnGold.
    if (Widget* buyVip = seek(_vipPanel, "btnBuyVIP"))
        buyVip->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnGold(sender, type); });
    _pageView = dynamic_cast<PageView*>(seek(_vipPanel, "PageView"));
    if (_pageView)
        _pageView->addEventListener([this](PageView* sender, PageView::EventType type) { onPageEvent(sender, type); });
    Widget* points = seek(_vipPanel, "Points");
    for (int i = 0; i < kVipPages; ++i) {
        char name[8];
        // "Point10" with its terminator fills the 8 bytes exactly, so a three-digit page number
        // would need a larger buffer.
        std::snprintf(name, sizeof name, "Point%02i", i + 1);
        _points[i] = dynamic_cast<engine::ui::ImageView*>(seek(points, name));
    }
    showPageMarkers(0);
}

// ---- showing and refreshing ----

void ShopWindow::show() {
    ShopWindow* window = instance();
    if (!window)
        return;
    // Filled before the fade, so the window does not appear with the values of its last showing.
    window->refresh();
    window->fadeIn();
}

void ShopWindow::refresh() {
    const Config& config = Config::instance();
    // With a threshold of 500 and an experience of 320, the progress reads "320/500" and the
    // remaining cost 180; at 520 the cost stays at 0.
    const std::int32_t levelUpExp = config.vipLevelUpExp(me->vipLevel);
    _vipCurrLevel.setString(decimal(me->vipLevel));
    if (_vipBar)
        _vipBar->setPercent(config.vipPercentage(me->vipLevel, me->vipExp));
    _vipProgress.setString(decimal(me->vipExp) + "/" + decimal(levelUpExp));
    // Above the top level there is no threshold left to reach, and an experience past the
    // threshold (its level update not here yet) costs nothing more.
    _vipLevelUpCostGold.setString(decimal(std::max(levelUpExp - me->vipExp, 0)));
    // At the top level the next level repeats the current one: with a maximum of 10, level 9 shows
    // 10 and level 10 shows 10 as well.
    const bool top = me->vipLevel >= config.maxVIPLevel();
    _vipNextLevel.setString(decimal(top ? me->vipLevel : me->vipLevel + 1));
    _labelChip.setString(Utility::commaDivide(me->chips));
    _labelGold.setString(Utility::commaDivide(me->gold));
}

// ---- tabs and pages ----

void ShopWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Leaves the VIP pages on the first one for the next opening.
    if (_pageView)
        _pageView->scrollToPage(0);
    fadeOut();
}

void ShopWindow::onBtnChips(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(_chipsPanel);
}

// Also the VIP tab's way to buy gold, so the tab button follows.
void ShopWindow::onBtnGold(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    _btnGold.setChecked(true);
    showTab(_goldPanel);
}

void ShopWindow::onBtnVIP(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showTab(_vipPanel);
}

// Shows the given panel and hides the others. A null panel, one the layout lacks, matches none of
// them, so every panel is hidden.
void ShopWindow::showTab(Widget* panel) {
    for (Widget* each : {_chipsPanel, _goldPanel, _vipPanel}) {
        if (each)
            each->setVisible(each == panel);
    }
}

void ShopWindow::onPageEvent(PageView* sender, PageView::EventType type) {
    // The markers follow the page view's own index, whether the player or scrollToPage turned the
    // page.
    if (type == PageView::EventType::TURNING && sender)
        showPageMarkers(sender->getCurrentPageIndex());
}

void ShopWindow::showPageMarkers(std::size_t current) {
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (_points[i])
            _points[i]->loadTexture(i == current ? kPointCurrent : kPointOther);
    }
}

// ---- chips for gold ----

int ShopWindow::chipItemOf(const Widget* package) const {
    // The item id is the position plus one, so the fourth package gives 4. The test for null
    // matters: a package missing from the layout is a null slot, and a null sender would otherwise
    // match it.
    const auto found = std::find(_chipItems.begin(), _chipItems.end(), package);
    return package && found != _chipItems.end() ? static_cast<int>(found - _chipItems.begin()) + 1 : 0;
}

void ShopWindow::onBtnBuyChips(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The confirmation calls back with nothing but yes or no, so the package has to be remembered
    // here.
    _lastPressed = sender;
    // Spares the player a confirmation and a request that the gold cannot cover; gold equal to the
    // price is enough.
    if (me->gold < Config::instance().itemPrice(chipItemOf(sender))) {
        MessageWindow::showKey("shop_buy_item_gold_insufficient");
        return;
    }
    MessageWindow::showKey("shop_buy_confirm", [this](bool ok) { onBuyChipsConfirm(ok); });
}

void ShopWindow::onBuyChipsConfirm(bool ok) {
    // Worked out again from the remembered package; 0 means it is no chip package, and nothing is
    // sent.
    const int item = chipItemOf(_lastPressed);
    if (!ok || item == 0)
        return;
    // Registered before the request goes out, so the reply cannot find the handler missing. It
    // lasts for one reply: onMsgBuy removes it. A time-out leaves it in place, so a late reply is
    // still reported.
    _handlers.add(this, {ID1_CG_SHOP, ID2_G2C_BUY, kBuyHandler, &ShopWindow::onMsgBuy});
    msg_c2g_buy request;
    request.set_item_id(item);
    request.set_count(1);
    Net::instance().send(ID1_CG_SHOP, ID2_C2G_BUY, 0, &request);
    // Touches are off while waiting, which keeps the player from ordering twice; onMsgBuy or
    // onTimeout turns them on again.
    waitForReply(kBuyTimeout, true);
}

// ---- gold through billing ----

std::string ShopWindow::productOf(const Widget* package) const {
    // A null package must stop here, since it would equal a missing month card button or an empty
    // slot of _goldItems.
    if (!package)
        return {};
    if (package == _btnBuyMonthCard)
        return kMonthCardProduct;
    const auto found = std::find(_goldItems.begin(), _goldItems.end(), package);
    // _goldItems and kGoldProducts run in parallel: "Item03" sits at index 2 and gives the product
    // ending in gold1280. Reordering one requires reordering the other.
    return found != _goldItems.end() ? kGoldProducts[found - _goldItems.begin()] : std::string();
}

void ShopWindow::onBtnRechargeGold(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Kept for onRechargeConfirm, as with chips. No balance is checked, because this purchase is
    // paid through billing and not from the player's gold.
    _lastPressed = sender;
    MessageWindow::showKey("shop_buy_confirm", [this](bool ok) { onRechargeConfirm(ok); });
}

void ShopWindow::onRechargeConfirm(bool ok) {
    const std::string product = productOf(_lastPressed);
    if (!ok || product.empty())
        return;
    // Input stays on here, and onIabConsumeCallback relies on that: unlike onIAPResult, it does
    // not switch touches back on.
    waitForReply(kBillingTimeout, false);
    // The callback is a static function and carries no window pointer, so billing may call it
    // after the window has been destroyed.
    Utility::iabPurchase(product, decimal(me->uid), &ShopWindow::onIabConsumeCallback);
}

// The purchase is made whatever became of the window, so the server hears of it regardless.
void ShopWindow::onIabConsumeCallback(bool success, const char* purchaseData, const char*) {
    // Hiding a null parent would hide every indicator.
    if (ShopWindow* window = existing())
        Loading::hide(window);
    // A failed purchase ends without a message; the indicator is already gone by then.
    if (!success || !purchaseData)
        return;
    msg_c2g_google_iab request;
    // The field carries the data billing handed back, not an entry of kGoldProducts; onIAPResult
    // puts the receipt in the same field.
    request.set_productid(purchaseData);
    Net::instance().send(ID1_CG_SHOP, ID2_C2G_GOOGLE_IAB, 0, &request);
}

void ShopWindow::onIAPResult(int event, const std::string& receipt) {
    // Indicator and input are restored before the event is examined, so a failed purchase cannot
    // leave the shop blocked.
    Loading::hide(this);
    Utility::setTouchInput(true);
    if (event != kIapPurchased) {
        MessageWindow::showKey("shop_buy_failed");
        return;
    }
    msg_c2g_google_iab request;
    request.set_productid(receipt);
    Net::instance().send(ID1_CG_SHOP, ID2_C2G_GOOGLE_IAB, 0, &request);
}

// ---- receipts ----

std::string ShopWindow::receiptKey(std::uint32_t crc) {
    // The prefix has 8 characters and a 32-bit number at most 10 digits, so 19 bytes with the
    // terminator fit in the 24.
    char key[24];
    std::snprintf(key, sizeof key, "receipt_%u", crc);
    return key;
}

void ShopWindow::recordReceipt(const std::string& receipt) {
    const std::string key = receiptKey(Utility::checkSum(receipt));
    // The list is one string in which a comma follows each key; a checksum of 42 appends
    // "receipt_42,". The receipt itself is stored under that key, and verifyReceipt walks the list
    // to find it.
    settings().setStringForKey(kReceiptListKey, settings().getStringForKey(kReceiptListKey) + key + ",");
    settings().setStringForKey(key, receipt);
}

void ShopWindow::removeReceipt(std::uint32_t crc) {
    const std::string key = receiptKey(crc);
    // Emptying the value is what makes verifyReceipt pass over the receipt, even if its key were
    // still listed.
    settings().setStringForKey(key, "");
    std::string list = settings().getStringForKey(kReceiptListKey);
    // The comma belongs to the search text: "receipt_4" alone would also match the start of
    // "receipt_42,".
    Utility::removeString(list, key + ",");
    settings().setStringForKey(kReceiptListKey, list);
}

void ShopWindow::verifyReceipt() {
    std::vector<std::string> entries;
    Utility::splitString(settings().getStringForKey(kReceiptListKey), ",", entries);
    bool sent = false;
    for (const std::string& entry : entries) {
        const std::string receipt = settings().getStringForKey(entry);
        // Covers receipts that removeReceipt has emptied.
        if (receipt.empty())
            continue;
        msg_c2g_recharge_receipt request;
        // The same checksum recordReceipt built the key from. The server's reply carries a crc,
        // and removeReceipt uses it to find the stored entry again.
        request.set_crc(Utility::checkSum(receipt));
        request.set_receipt("{\"receipt-data\":\"" + receipt + "\"}");
        Net::instance().send(ID1_CG_SHOP, ID2_C2G_RECHARGE_VERIFY, 0, &request);
        sent = true;
    }
    // One wait covers the whole batch, and the first reply ends it. Without a pending receipt
    // neither the indicator nor the input lock appears.
    if (sent)
        waitForReply(kVerifyTimeout, true);
}

// ---- replies and time-outs ----

void ShopWindow::waitForReply(int seconds, bool inputOff) {
    // Whoever passes true depends on the reply handler or onTimeout to turn touches on again; a
    // new reply path has to do the same.
    if (inputOff)
        Utility::setTouchInput(false);
    Loading::show(this, seconds, true, [this] { onTimeout(); });
}

void ShopWindow::onTimeout() {
    Loading::hide(this);
    // Also runs after waits that left input on, where it changes nothing.
    Utility::setTouchInput(true);
}

// The new balances arrive as attribute updates.
void ShopWindow::onMsgBuy(const tagNetPacketHead* head) {
    Loading::hide(this);
    Utility::setTouchInput(true);
    // The next confirmed purchase registers it anew.
    _handlers.remove(ID1_CG_SHOP, ID2_G2C_BUY);
    MessageWindow::showKey(buyReplyText(head->code));
}

void ShopWindow::onMsgRechargeVerify(const tagNetPacketHead* head, const msg_g2c_recharge_verify* reply) {
    Loading::hide(this);
    Utility::setTouchInput(true);
    // A refused receipt stays in the store, so a later verifyReceipt sends it again. With any
    // other code the receipt is removed, which needs the crc from the reply body; without a body
    // the method ends with no message.
    if (head->code != common::code::kReceiptRefused) {
        if (!reply)
            return;
        removeReceipt(reply->crc());
    }
    MessageWindow::showKey(verifyReplyText(head->code));
}

// Reads nothing from the packet itself: refresh takes the balances and the VIP values from me.
void ShopWindow::onMsgAttrUpdate(const tagNetPacketHead*) { refresh(); }

// In the scene, not in the constructor: a window that never joins a scene leaves no handler
// behind.
void ShopWindow::onEnter() {
    PopupWindow::onEnter();
    registerHandlers();
}

void ShopWindow::onExit() {
    // Also drops a buy handler still waiting for its reply, so no message is delivered to a window
    // that has left the scene.
    _handlers.clear();
    PopupWindow::onExit();
}

void ShopWindow::registerHandlers() {
    // Only the lasting handlers are added here; the one for buy replies comes and goes with each
    // purchase in onBuyChipsConfirm.
    _handlers.add(this, {ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY, kVerifyHandler, &ShopWindow::onMsgRechargeVerify});
    _handlers.add(this, {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, kAttrHandler, &ShopWindow::onMsgAttrUpdate});
}
