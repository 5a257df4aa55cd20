/*
 * Checks the dot on the lobby's welfare tile, which tells the player that a reward is waiting, and
 * the window the tile opens. The tile reads the shared Welfare model and the player's chips, but
 * looks at them only some time after a welfare reply. The tests therefore change the model or send
 * a reply, and let at least 0.3 s pass before they expect a new state.
 */
#include "LobbyTestSupport.h"

namespace lobby_test {
namespace {

constexpr int kWelfareWindow = 10013;

struct DotCase {
    const char* name;
    bool monthCardGotToday;
    bool monthCardYesterdayTaken;
    bool signedInToday;
    std::int32_t benefitGot;
    std::int32_t benefitMax;
    std::int64_t chips;
    bool shown;
};

class WelfareTileTest : public LobbyTest {
protected:
    // Any welfare reply makes the tile look at the model a moment later.
    void anyWelfareReply() {
        // The golden finger has 0 of 3 uses taken here, yet it must not light the dot; the first
        // row of the table below relies on that.
        msg_g2c_goldenfinger_info info;
        info.set_gottimes(0);
        info.set_maxtimes(3);
        fromServer(ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_INFO, 0, &info);
    }
};

TEST_F(WelfareTileTest, EveryNewLobbyAsksForTheWelfareInformation) {
    // Does not use openLobby(), which would discard the request this test looks for.
    SceneSwitch::switchScene(e_scene_lobby);
    host.advance(0.5);
    const auto requests = sent(ID1_CG_WELFARE, ID2_C2G_WELFARE_INFO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.code, 0);
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(WelfareTileTest, TheDotShowsAfterLoginUntilTodaysSignInIsTaken) {
    openLobby();
    EXPECT_FALSE(welfareTile()->isDotShown());
    msg_g2c_signin_info signIn;
    signIn.set_gotday(3);
    signIn.set_isgottoday(0);
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO, 0, &signIn);
    // The dot is still off 0.1 s after the reply and on by 0.3 s, so a burst of replies is looked
    // at once it is complete.
    host.advance(0.1);
    EXPECT_FALSE(welfareTile()->isDotShown()) << "not before the burst is in";
    host.advance(0.2);
    EXPECT_TRUE(welfareTile()->isDotShown());

    signIn.set_isgottoday(1);
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO, 0, &signIn);
    host.advance(0.3);
    EXPECT_FALSE(welfareTile()->isDotShown());
}

TEST_F(WelfareTileTest, TheDotFollowsEveryWaitingRewardButTheGoldenFinger) {
    // The benefit needs both a use left and fewer than 10000 chips: 1 of 2 taken lights the dot at
    // 9999 but not at 10000, and 2 of 2 does not even at 0.
    const DotCase cases[] = {
        {"everything taken", true, true, true, 0, 0, 0, false},
        {"today's month card", false, true, true, 0, 0, 0, true},
        {"yesterday's month card", true, false, true, 0, 0, 0, true},
        {"today's sign-in", true, true, false, 0, 0, 0, true},
        {"a benefit for a poor player", true, true, true, 1, 2, 9999, true},
        {"a benefit, but chips above the limit", true, true, true, 1, 2, 10000, false},
        {"the benefit used up", true, true, true, 2, 2, 0, false},
    };
    openLobby();
    for (const DotCase& dot : cases) {
        // A row sets every value the dot depends on, so nothing is carried over from the row
        // before.
        Welfare& welfare = Welfare::instance();
        welfare.monthCardGotToday = dot.monthCardGotToday;
        welfare.monthCardYesterdayTaken = dot.monthCardYesterdayTaken;
        welfare.signedInToday = dot.signedInToday;
        welfare.benefitGotTimes = dot.benefitGot;
        welfare.benefitMaxTimes = dot.benefitMax;
        me->chips = dot.chips;
        anyWelfareReply();
        host.advance(0.3);
        EXPECT_EQ(welfareTile()->isDotShown(), dot.shown) << dot.name;
    }
}

TEST_F(WelfareTileTest, TheTileOpensTheWelfareWindowAndHearsRepliesAfterTheGridCameBack) {
    openLobby();
    tap(welfareTile());
    host.advance(0.3);
    EXPECT_TRUE(windowShown(kWelfareWindow));
    host.scene()->getChildByTag(kWelfareWindow)->setVisible(false);

    // Goes to a game's rooms and back, which takes the tile off the grid and returns it, before
    // the next reply is sent.
    tapGameTile(3);
    tap("BtnLobby");
    host.advance(0.3);
    Welfare::instance().signedInToday = false;
    anyWelfareReply();
    host.advance(0.3);
    EXPECT_TRUE(welfareTile()->isDotShown());
}

} // namespace
} // namespace lobby_test
