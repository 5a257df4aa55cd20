/*
 * Covers the welfare window's four groups: month card, sign-in calendar, benefit and golden
 * finger. Server messages update the shared welfare model and the window redraws from it, even
 * while hidden; a tap on a claim button checks the model first and then either explains the
 * refusal or sends a request and waits. The fixture's helpers play the server's info messages, and
 * the tests compare widgets, packets and message boxes. The model and the windows outlive a single
 * step, so tests that loop over cases close boxes and undo their changes before the next case.
 */
#include "WelfareTestSupport.h"

#include "core/Localization.h"
#include "windows/ShopWindow.h"
#include "windows/WelfareWindow.h"

#include <ctime>

namespace welfare_test {
namespace {

using State = WelfareCalendarItem::State;

class WelfareWindowTest : public WindowTest {
protected:
    // Shows the window and waits out the fade, so that taps and visibility checks meet its final
    // state.
    WelfareWindow* open() {
        WelfareWindow::show();
        settle();
        return WelfareWindow::instance();
    }

    // Ownership travels in the packet's code, 70 for a card and 71 for none; the body holds only
    // the expiry and the two reward flags.
    void monthCard(bool owned, bool gotToday = false, bool yesterdayOpen = false, std::uint32_t expires = 0) {
        msg_g2c_monthcard_info info;
        info.set_expiredtime(expires);
        info.set_isgottoday(gotToday ? 1 : 0);
        info.set_cangetyesterday(yesterdayOpen ? 1 : 0);
        fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_INFO, owned ? 70 : 71, &info);
    }
    void signIn(std::uint32_t days, bool today) {
        msg_g2c_signin_info info;
        info.set_gotday(days);
        info.set_isgottoday(today ? 1 : 0);
        fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO, 0, &info);
    }
    void benefit(std::uint32_t taken, std::uint32_t maximum) {
        msg_g2c_benefit_info info;
        info.set_gottimes(taken);
        info.set_maxtimes(maximum);
        fromServer(ID1_CG_WELFARE, ID2_G2C_BENEFIT_INFO, 0, &info);
    }
    void goldenFinger(std::uint32_t taken, std::uint32_t maximum) {
        msg_g2c_goldenfinger_info info;
        info.set_gottimes(taken);
        info.set_maxtimes(maximum);
        fromServer(ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_INFO, 0, &info);
    }
    // Goes through the server's attribute message, because writing me->chips directly does not
    // redraw the window.
    void chipsBecome(std::int64_t chips, std::int32_t player = kMe) {
        msg_g2c_attr_update update;
        update.set_playerid(static_cast<std::uint32_t>(player));
        update.set_attr(e_attr::chip);
        update.set_value(chips);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
        // The low-chips reminder is not what these tests look at.
        closeBox();
    }

    std::vector<State> calendar() const {
        std::vector<State> states;
        for (int i = 0; i < WelfareCalendar::kDays; ++i)
            states.push_back(WelfareWindow::instance()->getCalendar()->getItem(i)->getState());
        return states;
    }
    std::uint8_t opacityOf(const std::string& path) const { return host.find(path)->getOpacity(); }
    bool busy() const { return Loading::get(WelfareWindow::instance()) != nullptr; }
    // The one packet sent since the last look, or an empty one.
    Packet onlySent() {
        const std::vector<Packet> packets = sent();
        // Non-fatal, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. The empty packet lets the caller's own checks fail in turn without reading past
        // the end.
        EXPECT_EQ(packets.size(), 1u);
        return packets.empty() ? Packet{} : packets[0];
    }
};

// Calendar states from a string of '0', '1' and '2', one per day.
std::vector<State> states(const std::string& days) {
    std::vector<State> out;
    for (char day : days)
        out.push_back(static_cast<State>(day - '0'));
    // Days left out of the string are unsigned ones, so "1112" means three signed days, the fourth
    // open for today, and nothing after it.
    out.resize(WelfareCalendar::kDays, WelfareCalendarItem::kNotSigned);
    return out;
}

TEST_F(WelfareWindowTest, TheMonthCardGroupShowsWhatTheCardAllows) {
    // The shown lists below follow this order, one flag per widget.
    const char* const widgets[] = {"Condition",    "Encourage",   "Expire",      "Btn_Buy",
                                   "Btn_Renewals", "Btn_Receive", "Btn_Retrieve"};
    // Without a card only the encouragement and the buy button appear, even if yesterday's reward
    // is flagged as open. With a card the expiry shows; today's reward chooses between the receive
    // button and the condition with the renew button, and yesterday's flag adds the retrieve
    // button independently of that.
    const struct {
        bool owned, gotToday, yesterdayOpen;
        std::vector<bool> shown;
    } cases[] = {
        {false, false, true, {false, true, false, true, false, false, false}},
        {true, false, false, {false, false, true, false, false, true, false}},
        {true, true, false, {true, false, true, false, true, false, false}},
        {true, true, true, {true, false, true, false, true, false, true}},
        {true, false, true, {false, false, true, false, false, true, true}},
    };
    // Opened before the loop, so the rows also need the info message to redraw a window that is
    // already showing.
    open();
    for (const auto& c : cases) {
        monthCard(c.owned, c.gotToday, c.yesterdayOpen);
        std::vector<bool> shownNow;
        for (const char* widget : widgets)
            shownNow.push_back(visible(std::string("MonthCard/") + widget));
        EXPECT_EQ(shownNow, c.shown) << "owned " << c.owned << ", today " << c.gotToday << ", yesterday "
                                     << c.yesterdayOpen;
    }
}

TEST_F(WelfareWindowTest, TheExpiryIsTheLocalDateAfterTheTranslatedHead) {
    std::tm local{};
    // The fields count from 1900 for the year and from 0 for the month, so this is 9 May 2031,
    // written without padding as 2031-5-9.
    local.tm_year = 2031 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 9;
    local.tm_hour = 12;
    // Leaves it to mktime to decide on daylight saving. The time is built as local time and the
    // window prints it as local time, so the expected date holds in any time zone.
    local.tm_isdst = -1;
    const auto expires = static_cast<std::uint32_t>(std::mktime(&local));
    monthCard(true, false, false, expires);
    open();
    EXPECT_EQ(textOf("MonthCard/Expire"), text("welfare_expire") + " 2031-5-9");
    // Nothing reopens the window here: the switch itself must replace the translated head and keep
    // the date.
    Localization::setLanguage("cn");
    EXPECT_EQ(textOf("MonthCard/Expire"), text("welfare_expire") + " 2031-5-9") << "after a language switch";
    // Guards the check above, which would prove nothing if the text were still the English one.
    EXPECT_NE(text("welfare_expire"), "Expires");
    // The language is set globally, so it is put back for the tests that follow.
    Localization::setLanguage("en");
}

TEST_F(WelfareWindowTest, TheCalendarCountsSignInsFromTheFirstDay) {
    // Three days signed and today still open: the first three cells are marked and the fourth
    // becomes the day to claim.
    signIn(3, false);
    open();
    EXPECT_EQ(calendar(), states("1112"));
    EXPECT_FALSE(visible("Signin/Condition"));
    EXPECT_FALSE(visible("Signin/Btn_info"));
    EXPECT_TRUE(visible("Signin/Btn_Receive"));

    tap("Signin/Btn_Receive");
    const Packet request = onlySent();
    EXPECT_EQ(request.head.id1, ID1_CG_WELFARE);
    EXPECT_EQ(request.head.id2, ID2_C2G_SIGNIN);
    EXPECT_EQ(request.head.length, 0);
    EXPECT_TRUE(busy());

    // The reply has no body, so the step from three days to four, which turns 1112 into 1111, is
    // worked out on the client.
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES, 74);
    EXPECT_FALSE(busy());
    EXPECT_EQ(messageBox(), text("welfare_get_success"));
    EXPECT_EQ(calendar(), states("1111"));
    EXPECT_TRUE(visible("Signin/Condition"));
    EXPECT_TRUE(visible("Signin/Btn_info"));
    EXPECT_FALSE(visible("Signin/Btn_Receive"));

    // The two fields contradict each other. No cell may be marked, and none offered for today
    // either.
    signIn(0, true);
    EXPECT_EQ(calendar(), states("")) << "signed today with no day counted marks nothing";
    signIn(31, false);
    EXPECT_EQ(calendar(), states(std::string(31, '1'))) << "a full month has no day left to mark";
}

TEST_F(WelfareWindowTest, TheCalendarLaysOutThirtyFiveCellsInRowsOfSeven) {
    open();
    // Columns are 59 apart and rows 49, with y growing upwards. Index 7 starts the second row at
    // 196 - 49 = 147, and index 34 is column 6 of the bottom row: 6 * 59 = 354 and y 0.
    EXPECT_EQ(WelfareCalendar::cellOrigin(0), engine::Vec2(0, 196));
    EXPECT_EQ(WelfareCalendar::cellOrigin(6), engine::Vec2(354, 196));
    EXPECT_EQ(WelfareCalendar::cellOrigin(7), engine::Vec2(0, 147));
    EXPECT_EQ(WelfareCalendar::cellOrigin(34), engine::Vec2(354, 0));
    WelfareCalendar* calendar = WelfareWindow::instance()->getCalendar();
    // Five rows of seven are always built, more cells than a month has days.
    ASSERT_EQ(calendar->getChildrenCount(), 35u);
    // Item indexes start at 0 and days at 1.
    EXPECT_EQ(calendar->getItem(30)->getDay(), 31);
    EXPECT_EQ(calendar->getItem(30)->getPosition(), WelfareCalendar::cellOrigin(30));
    // The last column starts at 354 and the top row at 196, which leaves 58 by 48 for a cell
    // inside this container.
    EXPECT_EQ(calendar->getParent()->getContentSize(), engine::Size(412, 244)) << "the layout's container";
}

TEST_F(WelfareWindowTest, TheSignInPanelOpensFromTheMenuAndClosingResetsThePanels) {
    signIn(2, true);
    open();
    EXPECT_TRUE(visible("PanelMenu"));
    EXPECT_FALSE(visible("PanelSignin"));
    tap("Signin/Btn_info");
    EXPECT_FALSE(visible("PanelMenu"));
    EXPECT_TRUE(visible("PanelSignin"));
    tap("BtnCloseSignin");
    EXPECT_TRUE(visible("PanelMenu"));
    EXPECT_FALSE(visible("PanelSignin"));

    // Closes the window while the sign-in panel is still open, so that reopening has something to
    // reset.
    tap("Signin/Btn_info");
    host.tap({320, 10});
    settle();
    EXPECT_FALSE(WelfareWindow::instance()->isVisible()) << "the backdrop closes the window";
    open();
    EXPECT_TRUE(visible("PanelMenu"));
    EXPECT_FALSE(visible("PanelSignin"));
}

TEST_F(WelfareWindowTest, ClosingTheMenuStopsWaiting) {
    // Leaves two claims open. With none left, the tap would bring up a message instead of a
    // request.
    benefit(0, 2);
    open();
    tap("Benefits/Btn_Receive");
    ASSERT_TRUE(busy());
    tap("BtnCloseMenu");
    // The waiting ends at once, before the fade has run.
    EXPECT_FALSE(busy());
    settle();
    EXPECT_FALSE(WelfareWindow::instance()->isVisible());
}

TEST_F(WelfareWindowTest, TheBenefitIsForPlayersBelowTenThousandChipsWhileTimesRemain) {
    // 9999 and 10000 chips lie on either side of the threshold. The last row breaks both rules,
    // with 50000 chips and no times left, and expects the message about the times, so that check
    // comes first.
    const struct {
        std::int64_t chips;
        std::uint32_t taken;
        const char* times;
        std::uint8_t opacity;
        const char* box;
    } cases[] = {
        {9999, 0, "(0/2)", 255, nullptr},
        {10000, 0, "(0/2)", 50, "welfare_benefit_threshold"},
        {0, 1, "(1/2)", 255, nullptr},
        {100, 2, "(2/2)", 50, "welfare_benefit_times_error"},
        {50000, 2, "(2/2)", 50, "welfare_benefit_times_error"},
    };
    open();
    for (const auto& c : cases) {
        // Set before the info message, because it is the message that redraws the button; a later
        // write would leave the old opacity.
        me->chips = c.chips;
        benefit(c.taken, 2);
        EXPECT_EQ(textOf("Benefits/Times"), c.times) << c.chips;
        EXPECT_EQ(opacityOf("Benefits/Btn_Receive"), c.opacity) << c.chips;
        // A dimmed button still takes the tap, which is how the player learns the reason.
        tap("Benefits/Btn_Receive");
        if (c.box) {
            EXPECT_EQ(messageBox(), text(c.box)) << c.chips;
            EXPECT_TRUE(sent().empty()) << c.chips;
            closeBox();
            continue;
        }
        const Packet request = onlySent();
        EXPECT_EQ(request.head.id2, ID2_C2G_BENEFIT_GET) << c.chips;
        EXPECT_TRUE(busy()) << c.chips;
        // 77 is the refusal, one above the success code 76. It ends the waiting without touching
        // the counts, so the next row can start cleanly.
        fromServer(ID1_CG_WELFARE, ID2_G2C_BENEFIT_GET, 77, nullptr);
        closeBox();
    }
}

TEST_F(WelfareWindowTest, TheGoldenFingerIsOpenWhileTimesRemain) {
    open();
    goldenFinger(2, 3);
    EXPECT_EQ(textOf("Golden_Hand/Times"), "(2/3)");
    EXPECT_EQ(opacityOf("Golden_Hand/Btn_Receive"), 255);
    tap("Golden_Hand/Btn_Receive");
    EXPECT_EQ(onlySent().head.id2, ID2_C2G_GOLDENFINGER_GET);
    EXPECT_TRUE(busy());

    // The reply brings the new counts itself: the third of three claims dims the button without a
    // separate info message.
    msg_g2c_goldenfinger_info taken;
    taken.set_gottimes(3);
    taken.set_maxtimes(3);
    fromServer(ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_GET, 78, &taken);
    EXPECT_FALSE(busy());
    EXPECT_EQ(messageBox(), text("welfare_get_success"));
    closeBox();
    EXPECT_EQ(textOf("Golden_Hand/Times"), "(3/3)");
    EXPECT_EQ(opacityOf("Golden_Hand/Btn_Receive"), 50);
    tap("Golden_Hand/Btn_Receive");
    EXPECT_EQ(messageBox(), text("welfare_benefit_times_error"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(WelfareWindowTest, RetrievingYesterdaysRewardTakesMoreThanNineGold) {
    monthCard(true, true, true);
    open();
    // Nine gold is one too few. The box is then a plain notice, not a question.
    me->gold = 9;
    tap("MonthCard/Btn_Retrieve");
    EXPECT_EQ(messageBox(), text("welfare_gold_insufficient"));
    EXPECT_FALSE(boxAsks());
    closeBox();

    me->gold = 10;
    tap("MonthCard/Btn_Retrieve");
    EXPECT_EQ(messageBox(), text("welfare_retrieve_confirm"));
    ASSERT_TRUE(boxAsks());
    // Declining sends nothing and leaves the button usable, so the next tap asks again.
    answer(false);
    EXPECT_TRUE(sent().empty());
    tap("MonthCard/Btn_Retrieve");
    answer(true);
    const Packet request = onlySent();
    EXPECT_EQ(request.head.id1, ID1_CG_WELFARE);
    EXPECT_EQ(request.head.id2, ID2_C2G_MONTHCARD_GET_REWARD);
    // The same request serves today's and yesterday's reward; only this type tells them apart.
    EXPECT_EQ(request.as<msg_c2g_monthcard_get_reward>().type(), E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA);
    EXPECT_TRUE(busy());

    msg_g2c_monthcard_get_reward reward;
    // The reply repeats the type, so the client knows which of the two rewards is now taken and
    // hides the matching button.
    reward.set_type(E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA);
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, 72, &reward);
    EXPECT_FALSE(busy());
    EXPECT_EQ(messageBox(), text("welfare_get_success"));
    EXPECT_FALSE(visible("MonthCard/Btn_Retrieve"));
}

TEST_F(WelfareWindowTest, TodaysMonthCardRewardIsClaimedOnce) {
    monthCard(true, false);
    open();
    tap("MonthCard/Btn_Receive");
    const Packet request = onlySent();
    EXPECT_EQ(request.head.id2, ID2_C2G_MONTHCARD_GET_REWARD);
    EXPECT_EQ(request.as<msg_c2g_monthcard_get_reward>().type(), E_MONTHCARD_GET_REWARD_TYPE_TODYA);

    msg_g2c_monthcard_get_reward reward;
    reward.set_type(E_MONTHCARD_GET_REWARD_TYPE_TODYA);
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, 72, &reward);
    closeBox();
    EXPECT_FALSE(visible("MonthCard/Btn_Receive"));
    EXPECT_TRUE(visible("MonthCard/Btn_Renewals"));
    EXPECT_TRUE(visible("MonthCard/Condition"));

    // The model may say taken while the button still shows, e.g. the card bought today.
    Welfare::instance().monthCardGotToday = false;
    // Draws the receive button while the flag is false. The flag is then set again without a
    // redraw, so the tap has to check the model itself and not rely on the button being shown.
    WelfareWindow::instance()->refresh();
    Welfare::instance().monthCardGotToday = true;
    tap("MonthCard/Btn_Receive");
    EXPECT_EQ(messageBox(), text("welfare_already_got"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(WelfareWindowTest, ARefusedClaimOnlySaysSoAndEveryOtherAnswerRedraws) {
    // For each claim the refusal code is the success code plus one, which the answers below use.
    const struct {
        std::uint16_t id2;
        std::uint16_t success;
    } claims[] = {
        {ID2_G2C_MONTHCARD_GET_REWARD, 72},
        {ID2_G2C_SIGNIN_RES, 74},
        {ID2_G2C_BENEFIT_GET, 76},
        {ID2_G2C_GOLDENFINGER_GET, 78},
    };
    msg_g2c_monthcard_get_reward reward;
    reward.set_type(E_MONTHCARD_GET_REWARD_TYPE_TODYA);
    msg_g2c_benefit_info counts;
    counts.set_gottimes(0);
    counts.set_maxtimes(5);
    open();
    for (const auto& claim : claims) {
        // Stays null for the sign-in reply, which has no body. The month card reply needs its
        // type, and the other two need their counts.
        const google::protobuf::Message* body = nullptr;
        if (claim.id2 == ID2_G2C_MONTHCARD_GET_REWARD)
            body = &reward;
        if (claim.id2 == ID2_G2C_BENEFIT_GET || claim.id2 == ID2_G2C_GOLDENFINGER_GET)
            body = &counts;
        // Three answers to each claim: refused, granted, and a code that is neither. The last one
        // opens no box but still redraws.
        const struct {
            std::uint16_t code;
            const char* box;
        } answers[] = {{static_cast<std::uint16_t>(claim.success + 1), "welfare_get_fail"},
                       {claim.success, "welfare_get_success"},
                       {0, nullptr}};
        for (const auto& a : answers) {
            // A change to the model that only a redraw shows, and that no claim touches.
            Welfare::instance().monthCardActive = true;
            // The waiting is started by hand, so no claim button has to be usable for the answer
            // to be tested.
            Loading::show(WelfareWindow::instance(), 5, false, nullptr);
            fromServer(ID1_CG_WELFARE, claim.id2, a.code, body);
            EXPECT_FALSE(busy()) << claim.id2 << " code " << a.code;
            EXPECT_EQ(messageBox(), a.box ? text(a.box) : kNoBox) << claim.id2 << " code " << a.code;
            const bool redrawn = visible("MonthCard/Expire");
            const bool refused = a.code == claim.success + 1;
            // The expiry label appears only if the window was drawn again after monthCardActive
            // changed, so a refusal must leave it hidden.
            EXPECT_EQ(redrawn, !refused) << claim.id2 << " code " << a.code;
            closeBox();
            Welfare::instance().monthCardActive = false;
            // Hides the expiry label again. Otherwise the next answer would find it visible
            // without any redraw.
            WelfareWindow::instance()->refresh();
        }
    }
}

TEST_F(WelfareWindowTest, TheLocalPlayersChipUpdateRedrawsTheBenefit) {
    benefit(0, 2);
    me->chips = 20000;
    open();
    EXPECT_EQ(opacityOf("Benefits/Btn_Receive"), 50);
    chipsBecome(500);
    EXPECT_EQ(opacityOf("Benefits/Btn_Receive"), 255);

    // Written directly, so the button still shows the state for 500 chips. Should the other
    // player's update or the gold update below cause a redraw, the opacity would fall to 50.
    me->chips = 20000;
    chipsBecome(100, kSomeoneElse);
    EXPECT_EQ(opacityOf("Benefits/Btn_Receive"), 255) << "another player's chips";
    msg_g2c_attr_update gold;
    gold.set_playerid(kMe);
    gold.set_attr(e_attr::gold);
    gold.set_value(5);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &gold);
    EXPECT_EQ(opacityOf("Benefits/Btn_Receive"), 255) << "the player's gold";
}

TEST_F(WelfareWindowTest, TheHiddenWindowFollowsTheInfoMessages) {
    open();
    tap("BtnCloseMenu");
    settle();
    // Sent while the window is hidden, and read back before it is shown again, so the redraw
    // cannot come from opening it.
    benefit(1, 4);
    goldenFinger(0, 2);
    signIn(5, false);
    monthCard(true, false);
    EXPECT_EQ(textOf("Benefits/Times"), "(1/4)");
    EXPECT_EQ(textOf("Golden_Hand/Times"), "(0/2)");
    // Five signed days and the sixth open for today.
    EXPECT_EQ(calendar(), states("111112"));
    WelfareWindow::show();
    settle();
    EXPECT_TRUE(visible("MonthCard/Btn_Receive"));
}

TEST_F(WelfareWindowTest, BuyingOrRenewingTheMonthCardLeadsToTheShop) {
    for (const bool owned : {false, true}) {
        // Today's reward is reported as taken, because the renew button takes the place of the
        // receive button only then.
        monthCard(owned, true);
        open();
        tap(owned ? "MonthCard/Btn_Renewals" : "MonthCard/Btn_Buy");
        settle();
        EXPECT_FALSE(WelfareWindow::instance()->isVisible()) << owned;
        ASSERT_NE(ShopWindow::instance(), nullptr);
        EXPECT_TRUE(ShopWindow::instance()->isVisible()) << owned;
        // Hides the shop again, so that the second pass cannot succeed on the window left over
        // from the first.
        ShopWindow::instance()->setVisible(false);
    }
}

} // namespace
} // namespace welfare_test
