#pragma once

#include "PB/message.pb.h"
#include "core/Singleton.h"

#include <cstdint>

// The daily rewards: month card, sign-in, benefit and golden finger. Until the server has
// told otherwise, every reward counts as taken, so that nothing can be claimed early.
class Welfare : public Singleton<Welfare> {
public:
    void setMonthCard(const msg_g2c_monthcard_info& info);
    void setNoMonthCard();
    void takeMonthCardReward(E_MONTHCARD_GET_REWARD_TYPE type);
    void setSignIn(const msg_g2c_signin_info& info);
    void takeSignIn();
    void setBenefit(const msg_g2c_benefit_info& info);
    void setGoldenFinger(const msg_g2c_goldenfinger_info& info);

    bool benefitAvailable() const { return benefitGotTimes < benefitMaxTimes; }

    bool monthCardActive = false;
    bool monthCardGotToday = true;
    bool monthCardYesterdayTaken = true;
    // As the server sends it.
    std::uint32_t monthCardExpireTime = 0;
    std::int32_t signInDays = 0;
    bool signedInToday = true;
    std::int32_t benefitGotTimes = 0;
    std::int32_t benefitMaxTimes = 0;
    std::int32_t goldenFingerGotTimes = 0;
    std::int32_t goldenFingerMaxTimes = 0;
};
