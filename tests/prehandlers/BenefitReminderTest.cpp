/*
 * Sends a low chip count, answers the reminder box with Cancel and then with OK, and checks that
 * only OK brings up the welfare window with its claim button.
 */
#include "PreHandlerTestSupport.h"

#include "windows/WelfareWindow.h"

namespace prehandler_test {
namespace {

TEST_F(PreHandlerTest, ConfirmingTheBenefitReminderOpensTheWelfareWindow) {
    // A maximum of two leaves the benefit open, and 500 chips are few enough for the reminder.
    Welfare::instance().benefitMaxTimes = 2;
    msg_g2c_attr_update update;
    update.set_playerid(kMe);
    update.set_attr(e_attr::chip);
    update.set_value(500);
    // Cancel goes first, because OK leaves the window open.
    for (const bool ok : {false, true}) {
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
        ASSERT_EQ(messageBox(), text("welfare_benefit_remind"));
        answer(ok);
        host.advance(0.3);
        const WelfareWindow* window = dynamic_cast<WelfareWindow*>(host.scene()->getChildByTag(10013));
        // A window that was never created counts as not visible.
        EXPECT_EQ(window && window->isVisible(), ok) << (ok ? "OK" : "Cancel");
        EXPECT_EQ(messageBox(), kNoBox);
    }
    const engine::Node* claim = host.find("Benefits/Btn_Receive");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->isVisibleInTree()) << "where the benefit is taken";
}

} // namespace
} // namespace prehandler_test
