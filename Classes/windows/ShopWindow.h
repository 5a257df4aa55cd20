#pragma once

#include "PB/message.pb.h"
#include "ui/ButtonWrapper.h"
#include "ui/ImageViewWrapper.h"
#include "ui/PopupWindow.h"
#include "ui/TextWrapper.h"

#include "net/NetHandlers.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <string>

struct tagNetPacketHead;

// The shop: chips for gold, gold and the month card through the platform's in-app billing,
// and the VIP level with what each level brings. The server credits everything; the window
// sends requests and shows the outcome. Receipts that could not be verified yet wait in the
// settings store until the server has seen them.
class ShopWindow : public PopupWindow<ShopWindow, 10004> {
public:
    static constexpr const char* kLayout = "Shop.json";
    static constexpr std::int32_t kTabGroup = 6;
    static constexpr int kChipPackages = 6;
    static constexpr int kGoldPackages = 4;
    static constexpr int kVipPages = 10;
    // Seconds the busy indicator waits.
    static constexpr int kBuyTimeout = 5;
    static constexpr int kBillingTimeout = 60;
    static constexpr int kVerifyTimeout = 20;
    static constexpr const char* kMonthCardProduct = "com.tarvolinqueste.lumora.monthcard25";
    static constexpr const char* kReceiptListKey = "receipt_crc";
    // The store's event of a finished purchase, in onIAPResult.
    static constexpr int kIapPurchased = 2;

    static void show();
    void refresh();

    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnChips(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnGold(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnVIP(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBuyChips(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnRechargeGold(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onPageEvent(engine::ui::PageView* sender, engine::ui::PageView::EventType type);

    void onBuyChipsConfirm(bool ok);
    void onRechargeConfirm(bool ok);

    // The billing result; it may come after the window (or its scene) is gone.
    static void onIabConsumeCallback(bool success, const char* purchaseData, const char* signature);
    void onIAPResult(int event, const std::string& receipt);

    // The key of a receipt in the settings store, "receipt_<crc>".
    static std::string receiptKey(std::uint32_t crc);
    static void recordReceipt(const std::string& receipt);
    static void removeReceipt(std::uint32_t crc);
    void verifyReceipt();

    void onMsgBuy(const tagNetPacketHead* head);
    void onMsgRechargeVerify(const tagNetPacketHead* head, const msg_g2c_recharge_verify* reply);
    void onMsgAttrUpdate(const tagNetPacketHead* head);
    void onTimeout();

    void onEnter() override;
    void onExit() override;

private:
    friend class PopupWindow<ShopWindow, 10004>;

    ShopWindow();
    void wrapTabs(engine::ui::Widget* root);
    void wrapPackages();
    void wrapVip();
    void showTab(engine::ui::Widget* panel);
    void showPageMarkers(std::size_t current);
    void waitForReply(int seconds, bool inputOff);
    void registerHandlers();
    // The package's chip item id (1..6), or 0.
    int chipItemOf(const engine::ui::Widget* package) const;
    // The package's product identifier, or empty.
    std::string productOf(const engine::ui::Widget* package) const;

    engine::ui::Widget* _chipsPanel = nullptr;
    engine::ui::Widget* _goldPanel = nullptr;
    engine::ui::Widget* _vipPanel = nullptr;
    ButtonWrapper _btnChips;
    ButtonWrapper _btnGold;
    ButtonWrapper _btnVIP;
    ImageViewWrapper _monthCard;
    TextWrapper _labelChip;
    TextWrapper _labelGold;
    TextWrapper _vipCurrLevel;
    TextWrapper _vipProgress;
    TextWrapper _vipLevelUpCostGold;
    TextWrapper _vipNextLevel;
    engine::ui::LoadingBar* _vipBar = nullptr;
    engine::ui::PageView* _pageView = nullptr;
    std::array<engine::ui::ImageView*, kVipPages> _points{};
    std::array<engine::ui::Widget*, kChipPackages> _chipItems{};
    engine::ui::Widget* _btnBuyMonthCard = nullptr;
    std::array<engine::ui::Widget*, kGoldPackages> _goldItems{};
    // The package the open confirmation is about.
    engine::ui::Widget* _lastPressed = nullptr;
    NetHandlers _handlers;
};
