/*
 * Copies the server's daily reward messages into flags and counters that can be read at any time.
 * The set functions overwrite the state with what the server reports, and the take functions mark
 * a reward as taken locally until the next report replaces that.
 */
#include "core/Welfare.h"

void Welfare::setMonthCard(const msg_g2c_monthcard_info& info) {
    monthCardActive = true;
    monthCardGotToday = info.isgottoday() != 0;
    // The server says whether yesterday's reward can still be taken; the model keeps the
    // opposite, like the other "taken" flags.
    monthCardYesterdayTaken = info.cangetyesterday() == 0;
    monthCardExpireTime = info.expiredtime();
}

// The other month card fields keep their last values, so they mean something only while
// monthCardActive is true.
void Welfare::setNoMonthCard() { monthCardActive = false; }

void Welfare::takeMonthCardReward(E_MONTHCARD_GET_REWARD_TYPE type) {
    if (type == E_MONTHCARD_GET_REWARD_TYPE_TODYA)
        monthCardGotToday = true;
    else if (type == E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA)
        monthCardYesterdayTaken = true;
}

void Welfare::setSignIn(const msg_g2c_signin_info& info) {
    signInDays = static_cast<std::int32_t>(info.gotday());
    signedInToday = info.isgottoday() != 0;
}

void Welfare::takeSignIn() {
    // Counts on each call, so it must run once per sign-in: a second call would turn 3 days into
    // 5.
    ++signInDays;
    signedInToday = true;
}

void Welfare::setBenefit(const msg_g2c_benefit_info& info) {
    benefitGotTimes = static_cast<std::int32_t>(info.gottimes());
    benefitMaxTimes = static_cast<std::int32_t>(info.maxtimes());
}

void Welfare::setGoldenFinger(const msg_g2c_goldenfinger_info& info) {
    goldenFingerGotTimes = static_cast<std::int32_t>(info.gottimes());
    goldenFingerMaxTimes = static_cast<std::int32_t>(info.maxtimes());
}
