#pragma once

#include "PB/message.pb.h"
#include "core/LocalizationNode.h"
#include "ui/PopupWindow.h"
#include "windows/WelfareCalendar.h"

#include "net/NetHandlers.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <cstdint>

struct tagNetPacketHead;

// The daily rewards: month card, sign-in calendar, benefit and golden finger. The window
// shows the welfare model, which the built-in handlers keep current before its own handlers
// run; it sends the claims and reports the results, and the server decides every reward.
// It follows the model while it exists, shown or hidden, and redraws on a language switch
// because the expiry line is put together from a translated text.
class WelfareWindow : public PopupWindow<WelfareWindow, 10013>, public LocalizationNode {
public:
    static void show();

    static constexpr const char* kLayout = "Welfare.json";
    // Seconds a claim waits for its reply.
    static constexpr int kTimeout = 5;
    // The benefit is for players below this many chips.
    static constexpr std::int64_t kBenefitChipLimit = 10000;
    // Retrieving yesterday's month card reward takes more gold than this.
    static constexpr std::int32_t kRetrieveGoldAbove = 9;
    static constexpr std::uint8_t kDimmed = 50;
    static constexpr std::uint8_t kBright = 255;

    void refresh() override;

    WelfareCalendar* getCalendar() const { return _calendar; }

    void onBtnCloseMenu(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnCloseSignin(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSigninInfo(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMonthCardBuy(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMonthCardRenew(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMonthCardGetYesterday(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMonthCardGetToday(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSigninGet(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBenefitGet(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnGolderFingerGet(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update);
    void onMsgWelfareInfo(const tagNetPacketHead* head);
    void onMsgMonthCardGet(const tagNetPacketHead* head);
    void onMsgSignInGet(const tagNetPacketHead* head);
    void onMsgBenefitGet(const tagNetPacketHead* head);
    void onMsgGoldenFingerGet(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    friend class PopupWindow<WelfareWindow, 10013>;

    WelfareWindow();
    void findWidgets(engine::ui::Widget* root);
    void listenToButtons();
    void registerHandlers();

    void refreshMonthCard();
    void refreshSignIn();
    void refreshBenefit();
    void refreshGoldenFinger();
    void showPanels(bool menu);
    void openShop();
    void sendMonthCardClaim(E_MONTHCARD_GET_REWARD_TYPE type);
    void wait();
    void onClaimResult(const tagNetPacketHead* head, std::uint16_t failure, std::uint16_t success);

    engine::ui::Widget* _panelMenu = nullptr;
    engine::ui::Widget* _panelSignin = nullptr;
    WelfareCalendar* _calendar = nullptr;

    struct MonthCard {
        engine::ui::Widget* condition = nullptr;
        engine::ui::Widget* encourage = nullptr;
        engine::ui::Text* expire = nullptr;
        engine::ui::Widget* buy = nullptr;
        engine::ui::Widget* renewals = nullptr;
        engine::ui::Widget* retrieve = nullptr;
        engine::ui::Widget* receive = nullptr;
    } _monthCard;
    struct SignIn {
        engine::ui::Widget* condition = nullptr;
        engine::ui::Widget* info = nullptr;
        engine::ui::Widget* receive = nullptr;
    } _signIn;
    // The benefit and the golden finger show the same two widgets.
    struct Counted {
        engine::ui::Text* times = nullptr;
        engine::ui::Widget* receive = nullptr;
    } _benefit, _goldenFinger;
    NetHandlers _handlers;
};
