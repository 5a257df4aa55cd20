/*
 * Checks the client's copy of the welfare rewards: the month card, the daily sign-in, and two
 * counters of times used against times allowed. Server messages set the state, and the take calls
 * then mark a reward as claimed without a new message. Each test, or each row of a table, starts
 * from a fresh object, since one message changes only its own part.
 */
#include "core/Welfare.h"

#include <gtest/gtest.h>

namespace {

// The expiry is the same for all callers; only the two flags vary. They are numbers in the message
// but booleans in the state.
msg_g2c_monthcard_info monthCard(std::uint32_t gotToday, std::uint32_t canGetYesterday) {
    msg_g2c_monthcard_info info;
    info.set_expiredtime(1'900'000'000);
    info.set_isgottoday(gotToday);
    info.set_cangetyesterday(canGetYesterday);
    return info;
}

// The claimed flags start out true and the counters at 0 of 0, so nothing looks claimable until a
// message says otherwise.
TEST(WelfareState, NothingCanBeClaimedBeforeTheServerSpeaks) {
    const Welfare welfare;
    EXPECT_FALSE(welfare.monthCardActive);
    EXPECT_TRUE(welfare.monthCardGotToday);
    EXPECT_TRUE(welfare.monthCardYesterdayTaken);
    EXPECT_EQ(welfare.monthCardExpireTime, 0u);
    EXPECT_EQ(welfare.signInDays, 0);
    EXPECT_TRUE(welfare.signedInToday);
    EXPECT_EQ(welfare.benefitGotTimes, 0);
    EXPECT_EQ(welfare.benefitMaxTimes, 0);
    EXPECT_EQ(welfare.goldenFingerGotTimes, 0);
    EXPECT_EQ(welfare.goldenFingerMaxTimes, 0);
    EXPECT_FALSE(welfare.benefitAvailable());
}

TEST(WelfareState, MonthCardFlags) {
    const struct {
        std::uint32_t gotToday, canGetYesterday;
        // The second flag is turned round: the message says yesterday's reward can still be had,
        // the state says it is gone. So 0/0 gives false and true, and 7/3 gives true and false.
        bool gotTodayFlag, yesterdayTakenFlag;
    } cases[] = {
        {0, 0, false, true}, {1, 0, true, true}, {0, 1, false, false}, {7, 3, true, false}, // any non-zero counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gotToday << "/" << c.canGetYesterday);
        Welfare welfare;
        welfare.setMonthCard(monthCard(c.gotToday, c.canGetYesterday));
        EXPECT_TRUE(welfare.monthCardActive);
        EXPECT_EQ(welfare.monthCardGotToday, c.gotTodayFlag);
        EXPECT_EQ(welfare.monthCardYesterdayTaken, c.yesterdayTakenFlag);
        EXPECT_EQ(welfare.monthCardExpireTime, 1'900'000'000u);
    }
}

TEST(WelfareState, ClaimsMarkTheirRewardTaken) {
    Welfare welfare;
    welfare.setMonthCard(monthCard(0, 1));
    welfare.takeMonthCardReward(E_MONTHCARD_GET_REWARD_TYPE_TODYA);
    EXPECT_TRUE(welfare.monthCardGotToday);
    // Today's and yesterday's rewards are claimed separately, so the first claim must leave the
    // other open.
    EXPECT_FALSE(welfare.monthCardYesterdayTaken);
    welfare.takeMonthCardReward(E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA);
    EXPECT_TRUE(welfare.monthCardYesterdayTaken);

    welfare.setNoMonthCard();
    EXPECT_FALSE(welfare.monthCardActive);

    msg_g2c_signin_info signIn;
    signIn.set_gotday(4);
    signIn.set_isgottoday(0);
    welfare.setSignIn(signIn);
    EXPECT_EQ(welfare.signInDays, 4);
    EXPECT_FALSE(welfare.signedInToday);
    // Claiming also counts the day, from 4 to 5, without waiting for the server to send a new
    // total.
    welfare.takeSignIn();
    EXPECT_EQ(welfare.signInDays, 5);
    EXPECT_TRUE(welfare.signedInToday);
}

// Available means got is below max: 1 of 2 is, 2 of 2 is not. A count past the maximum, 3 of 2,
// and the empty 0 of 0 must give false too.
TEST(WelfareState, BenefitIsAvailableWhileTimesRemain) {
    const struct {
        std::uint32_t got, max;
        bool available;
    } cases[] = {
        {0, 2, true}, {1, 2, true}, {2, 2, false}, {3, 2, false}, {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.got << " of " << c.max);
        Welfare welfare;
        msg_g2c_benefit_info benefit;
        benefit.set_gottimes(c.got);
        benefit.set_maxtimes(c.max);
        welfare.setBenefit(benefit);
        EXPECT_EQ(welfare.benefitGotTimes, static_cast<std::int32_t>(c.got));
        EXPECT_EQ(welfare.benefitMaxTimes, static_cast<std::int32_t>(c.max));
        EXPECT_EQ(welfare.benefitAvailable(), c.available);
    }

    Welfare welfare;
    msg_g2c_goldenfinger_info finger;
    finger.set_gottimes(1);
    finger.set_maxtimes(3);
    welfare.setGoldenFinger(finger);
    EXPECT_EQ(welfare.goldenFingerGotTimes, 1);
    EXPECT_EQ(welfare.goldenFingerMaxTimes, 3);
    EXPECT_EQ(welfare.benefitMaxTimes, 0) << "the golden finger has counters of its own";
}

} // namespace
