// Sections: opening and creation · handlers · drawing the model · buttons · claim results.

#include "windows/WelfareWindow.h"

#include "common/ResultCodes.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Welfare.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"
#include "windows/ShopWindow.h"

#include "engine/ui/Helper.h"

#include <cstdio>
#include <ctime>
#include <string>

using engine::ui::Widget;

namespace {

constexpr const char* kAttrUpdateHandler = "WelfareWindow::onMsgAttrUpdate";
// One name serves all four info messages, which are told apart by their second id.
constexpr const char* kWelfareInfoHandler = "WelfareWindow::onMsgWelfareInfo";
constexpr const char* kMonthCardGetHandler = "WelfareWindow::onMsgMonthCardGet";
constexpr const char* kSignInGetHandler = "WelfareWindow::onMsgSignInGet";
constexpr const char* kBenefitGetHandler = "WelfareWindow::onMsgBenefitGet";
constexpr const char* kGoldenFingerGetHandler = "WelfareWindow::onMsgGoldenFingerGet";

// The info messages of every reward, all drawn the same way from the model.
constexpr std::uint16_t kInfoPairs[] = {ID2_G2C_MONTHCARD_INFO, ID2_G2C_SIGNIN_INFO, ID2_G2C_BENEFIT_INFO,
                                        ID2_G2C_GOLDENFINGER_INFO};

// Success and failure codes of the claims.

const std::string& text(const char* key) { return Strings::instance().val(key); }

// A null root gives null, so when a section is absent from the layout every lookup below it also
// ends in null instead of a crash.
Widget* seek(engine::Node* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

// Gives null both for a widget that is not found and for one that is not a text.
engine::ui::Text* seekText(engine::Node* root, const char* name) {
    return dynamic_cast<engine::ui::Text*>(seek(root, name));
}

// The null check in this and the next two helpers lets the drawing code run unchanged when the
// layout lacks a widget.
void setShown(engine::Node* node, bool shown) {
    if (node)
        node->setVisible(shown);
}

void setOpacityOf(engine::Node* node, std::uint8_t opacity) {
    if (node)
        node->setOpacity(opacity);
}

void setText(engine::ui::Text* label, const std::string& value) {
    if (label)
        label->setString(value);
}

// One taken of three gives "(1/3)". Two 32-bit numbers of at most 11 characters, the three signs
// and the terminator need 26 bytes, so the buffer holds any input.
std::string timesText(std::int32_t taken, std::int32_t maximum) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "(%i/%d)", taken, maximum);
    return buffer;
}

// The localized head and the expiry date in local time.
std::string expiryText(std::uint32_t expireTime) {
    // localtime_r takes a pointer to time_t, so the 32-bit seconds are widened into a variable
    // first.
    const std::time_t when = expireTime;
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[128];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: 124, 0 and 5 print as
    // 2024-1-5, without padding. snprintf cuts the line at 127 characters.
    std::snprintf(buffer, sizeof buffer, "%s %i-%i-%i", text("welfare_expire").c_str(), local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday);
    return buffer;
}

// Drawing and tapping both ask this, so a dimmed button and the refusal message agree.
bool benefitUsedUp(const Welfare& welfare) { return !welfare.benefitAvailable(); }

// Comparing with >= also counts a maximum of 0, or a count beyond the maximum, as used up.
bool goldenFingerUsedUp(const Welfare& welfare) { return welfare.goldenFingerGotTimes >= welfare.goldenFingerMaxTimes; }

} // namespace

// ---- opening and creation ----

void WelfareWindow::show() {
    if (WelfareWindow* window = instance())
        window->fadeIn();
}

// The order matters: the listeners are attached to the widgets that findWidgets stored, and
// refresh draws into those widgets and the calendar.
WelfareWindow::WelfareWindow() {
    Widget* root = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnCloseMenu(sender, type); });
    findWidgets(root);
    listenToButtons();
    if (Widget* container = seek(root, "Calendar")) {
        auto calendar = WelfareCalendar::create();
        // The local reference ends with this block; the raw pointer then relies on the container
        // keeping the calendar as its child.
        _calendar = calendar.get();
        container->addChild(calendar);
    }
    showPanels(true);
    refresh();
}

// Names such as Condition, Times and Btn_Receive occur in several sections, so each lookup starts
// from its own section and not from the root.
void WelfareWindow::findWidgets(Widget* root) {
    _panelMenu = seek(root, "PanelMenu");
    _panelSignin = seek(root, "PanelSignin");
    Widget* monthCard = seek(_panelMenu, "MonthCard");
    _monthCard.condition = seek(monthCard, "Condition");
    _monthCard.encourage = seek(monthCard, "Encourage");
    _monthCard.expire = seekText(monthCard, "Expire");
    _monthCard.buy = seek(monthCard, "Btn_Buy");
    _monthCard.renewals = seek(monthCard, "Btn_Renewals");
    _monthCard.retrieve = seek(monthCard, "Btn_Retrieve");
    _monthCard.receive = seek(monthCard, "Btn_Receive");
    Widget* signIn = seek(_panelMenu, "Signin");
    _signIn.condition = seek(signIn, "Condition");
    _signIn.info = seek(signIn, "Btn_info");
    _signIn.receive = seek(signIn, "Btn_Receive");
    Widget* benefit = seek(_panelMenu, "Benefits");
    _benefit.times = seekText(benefit, "Times");
    _benefit.receive = seek(benefit, "Btn_Receive");
    Widget* goldenFinger = seek(_panelMenu, "Golden_Hand");
    _goldenFinger.times = seekText(goldenFinger, "Times");
    _goldenFinger.receive = seek(goldenFinger, "Btn_Receive");
}

void WelfareWindow::listenToButtons() {
    using Method = void (WelfareWindow::*)(Widget*, Widget::TouchEventType);
    // The table copies the widget pointers as they are now, so it must be filled after
    // findWidgets.
    const struct {
        Widget* button;
        Method method;
    } buttons[] = {
        {seek(_panelMenu, "BtnCloseMenu"), &WelfareWindow::onBtnCloseMenu},
        {seek(_panelSignin, "BtnCloseSignin"), &WelfareWindow::onBtnCloseSignin},
        {_signIn.info, &WelfareWindow::onBtnSigninInfo},
        {_monthCard.buy, &WelfareWindow::onBtnMonthCardBuy},
        {_monthCard.renewals, &WelfareWindow::onBtnMonthCardRenew},
        {_monthCard.retrieve, &WelfareWindow::onBtnMonthCardGetYesterday},
        {_monthCard.receive, &WelfareWindow::onBtnMonthCardGetToday},
        {_signIn.receive, &WelfareWindow::onBtnSigninGet},
        {_benefit.receive, &WelfareWindow::onBtnBenefitGet},
        {_goldenFinger.receive, &WelfareWindow::onBtnGolderFingerGet},
    };
    for (const auto& [button, method] : buttons) {
        // A button missing from the layout is skipped; the others still get their listeners.
        if (!button)
            continue;
        // The listener outlives the loop, so it takes its own copy of the method pointer. The
        // explicit initializer is needed because C++17 does not let a lambda capture a structured
        // binding by name.
        button->addTouchEventListener(
            [this, method = method](Widget* sender, Widget::TouchEventType type) { (this->*method)(sender, type); });
    }
}

// ---- handlers ----

void WelfareWindow::onEnter() {
    PopupWindow::onEnter();
    registerHandlers();
}

void WelfareWindow::onExit() {
    // Mirrors onEnter in reverse: the handlers go before the base class leaves.
    _handlers.clear();
    PopupWindow::onExit();
}

void WelfareWindow::registerHandlers() {
    // Each entry holds the two message ids, the handler's name and its method. The table is static
    // and holds no window; the window is passed to add.
    static const NetHandlers::Entry<WelfareWindow> kHandlers[] = {
        {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, kAttrUpdateHandler, &WelfareWindow::onMsgAttrUpdate},
        {ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, kMonthCardGetHandler, &WelfareWindow::onMsgMonthCardGet},
        {ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES, kSignInGetHandler, &WelfareWindow::onMsgSignInGet},
        {ID1_CG_WELFARE, ID2_G2C_BENEFIT_GET, kBenefitGetHandler, &WelfareWindow::onMsgBenefitGet},
        {ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_GET, kGoldenFingerGetHandler, &WelfareWindow::onMsgGoldenFingerGet},
    };
    _handlers.add(this, kHandlers);
    for (std::uint16_t id2 : kInfoPairs)
        _handlers.add(this, {ID1_CG_WELFARE, id2, kWelfareInfoHandler, &WelfareWindow::onMsgWelfareInfo});
}

// The benefit button depends on the chips.
void WelfareWindow::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    // The message carries the player id unsigned, so the uid is cast to compare like with like.
    // Changes to other players or to attributes other than chips are ignored.
    if (update.playerid() != static_cast<std::uint32_t>(me->uid) || update.attr() != e_attr::chip)
        return;
    refresh();
}

void WelfareWindow::onMsgWelfareInfo(const tagNetPacketHead*) { refresh(); }

// ---- drawing the model ----

void WelfareWindow::refresh() {
    // Each part reads the model afresh and keeps no state of its own, so refresh may be called at
    // any time and repeatedly.
    refreshMonthCard();
    const Welfare& welfare = Welfare::instance();
    if (_calendar)
        _calendar->refresh(welfare.signInDays, welfare.signedInToday);
    refreshSignIn();
    refreshBenefit();
    refreshGoldenFinger();
}

// Visibility follows from three flags. With a card owned, today's reward open and yesterday's not
// taken, the expiry line and the receive and retrieve buttons show, while condition, encourage,
// buy and renewals are hidden.
void WelfareWindow::refreshMonthCard() {
    const Welfare& welfare = Welfare::instance();
    const bool owned = welfare.monthCardActive;
    const bool gotToday = welfare.monthCardGotToday;
    setShown(_monthCard.condition, owned && gotToday);
    setShown(_monthCard.encourage, !owned);
    setShown(_monthCard.expire, owned);
    setShown(_monthCard.buy, !owned);
    setShown(_monthCard.renewals, owned && gotToday);
    setShown(_monthCard.receive, owned && !gotToday);
    setShown(_monthCard.retrieve, owned && !welfare.monthCardYesterdayTaken);
    // Without a card the label is hidden, so its old text can stay.
    if (owned)
        setText(_monthCard.expire, expiryText(welfare.monthCardExpireTime));
}

// The info and receive buttons are never shown together: the way to the calendar panel opens once
// today's sign-in is done.
void WelfareWindow::refreshSignIn() {
    const bool signedToday = Welfare::instance().signedInToday;
    setShown(_signIn.condition, signedToday);
    setShown(_signIn.info, signedToday);
    setShown(_signIn.receive, !signedToday);
}

void WelfareWindow::refreshBenefit() {
    const Welfare& welfare = Welfare::instance();
    setText(_benefit.times, timesText(welfare.benefitGotTimes, welfare.benefitMaxTimes));
    // The limit itself is refused: 9999 chips pass and 10000 do not. Dimming does not disable the
    // button; a tap still reaches onBtnBenefitGet, which tells the player the reason.
    const bool refused = benefitUsedUp(welfare) || me->chips >= kBenefitChipLimit;
    setOpacityOf(_benefit.receive, refused ? kDimmed : kBright);
}

void WelfareWindow::refreshGoldenFinger() {
    const Welfare& welfare = Welfare::instance();
    setText(_goldenFinger.times, timesText(welfare.goldenFingerGotTimes, welfare.goldenFingerMaxTimes));
    setOpacityOf(_goldenFinger.receive, goldenFingerUsedUp(welfare) ? kDimmed : kBright);
}

// One flag drives both panels, so exactly one of them is visible.
void WelfareWindow::showPanels(bool menu) {
    setShown(_panelMenu, menu);
    setShown(_panelSignin, !menu);
}

// ---- buttons ----

void WelfareWindow::onBtnCloseMenu(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // A claim may still be waiting for its reply, and its indicator should not outlast the closed
    // window.
    Loading::hide(this);
    fadeOut();
    // The window is reused and show() only fades it in, so the menu panel is put back here for the
    // next opening.
    showPanels(true);
}

void WelfareWindow::onBtnCloseSignin(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPanels(true);
}

void WelfareWindow::onBtnSigninInfo(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPanels(false);
}

void WelfareWindow::onBtnMonthCardBuy(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openShop();
}

void WelfareWindow::onBtnMonthCardRenew(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        openShop();
}

// The month card is bought in the shop.
void WelfareWindow::openShop() {
    fadeOut();
    ShopWindow::show();
}

void WelfareWindow::onBtnMonthCardGetYesterday(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The comparison includes the limit: 9 gold is refused and 10 is enough.
    if (me->gold <= kRetrieveGoldAbove) {
        MessageWindow::showKey("welfare_gold_insufficient");
        return;
    }
    // Nothing is sent until the player confirms; a refusal leaves everything as it was.
    MessageWindow::showKey("welfare_retrieve_confirm", [this](bool ok) {
        if (!ok)
            return;
        sendMonthCardClaim(E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA);
        wait();
    });
}

void WelfareWindow::onBtnMonthCardGetToday(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Checked against the model at the moment of the tap, so a reward already taken is answered
    // here without a request.
    if (Welfare::instance().monthCardGotToday) {
        MessageWindow::showKey("welfare_already_got");
        return;
    }
    sendMonthCardClaim(E_MONTHCARD_GET_REWARD_TYPE_TODYA);
}

// Today's and yesterday's rewards share one request and differ only in its type; both replies
// arrive at onMsgMonthCardGet.
void WelfareWindow::sendMonthCardClaim(E_MONTHCARD_GET_REWARD_TYPE type) {
    msg_c2g_monthcard_get_reward request;
    request.set_type(type);
    Net::instance().send(ID1_CG_WELFARE, ID2_C2G_MONTHCARD_GET_REWARD, 0, &request);
}

void WelfareWindow::onBtnSigninGet(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    if (Welfare::instance().signedInToday) {
        MessageWindow::showKey("welfare_already_got");
        return;
    }
    // The request has no body; the message ids say it all.
    Net::instance().send(ID1_CG_WELFARE, ID2_C2G_SIGNIN, 0);
    wait();
}

void WelfareWindow::onBtnBenefitGet(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The count is checked before the chips, so a player who fails both is told about the count.
    if (benefitUsedUp(Welfare::instance())) {
        MessageWindow::showKey("welfare_benefit_times_error");
        return;
    }
    if (me->chips >= kBenefitChipLimit) {
        MessageWindow::showKey("welfare_benefit_threshold");
        return;
    }
    Net::instance().send(ID1_CG_WELFARE, ID2_C2G_BENEFIT_GET, 0);
    wait();
}

void WelfareWindow::onBtnGolderFingerGet(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Unlike the benefit, this claim has no chip limit. It shares the benefit's text for a used-up
    // count.
    if (goldenFingerUsedUp(Welfare::instance())) {
        MessageWindow::showKey("welfare_benefit_times_error");
        return;
    }
    Net::instance().send(ID1_CG_WELFARE, ID2_C2G_GOLDENFINGER_GET, 0);
    wait();
}

// On expiry the indicator only goes away; the player may try again.
void WelfareWindow::wait() { Loading::show(this, kTimeout, false, nullptr); }

// ---- claim results ----

void WelfareWindow::onMsgMonthCardGet(const tagNetPacketHead* head) {
    onClaimResult(head, common::code::kMonthCardRefused, common::code::kMonthCardGiven);
}

void WelfareWindow::onMsgSignInGet(const tagNetPacketHead* head) {
    onClaimResult(head, common::code::kSignInRefused, common::code::kSignInGiven);
}

void WelfareWindow::onMsgBenefitGet(const tagNetPacketHead* head) {
    onClaimResult(head, common::code::kBenefitRefused, common::code::kBenefitGiven);
}

void WelfareWindow::onMsgGoldenFingerGet(const tagNetPacketHead* head) {
    onClaimResult(head, common::code::kGoldenFingerRefused, common::code::kGoldenFingerGiven);
}

// The four claims differ only in their pair of codes. A failure code shows a message and leaves
// the drawing alone; a success code shows a message and redraws; any other code redraws silently.
void WelfareWindow::onClaimResult(const tagNetPacketHead* head, std::uint16_t failure, std::uint16_t success) {
    // Comes first because every reply ends the wait, whatever its code.
    Loading::hide(this);
    if (head->code == failure) {
        MessageWindow::showKey("welfare_get_fail");
        return;
    }
    if (head->code == success)
        MessageWindow::showKey("welfare_get_success");
    refresh();
}
