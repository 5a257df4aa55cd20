/*
 * Checks the daily rewards of a started server: sign-in, benefit, golden finger and month card.
 * The game clock runs so fast that a short sleep moves it to the next day, which is how the tests
 * see the daily limits start over. Replies carry a code that tells a grant from a refusal, and the
 * chip balance at the end proves that only the grants paid. Claims meant for one day have to
 * follow each other without pauses, or the date changes between them.
 */
#include "ServerTest.h"

#include "SandboxStore.h"

#include <ctime>
#include <thread>

namespace {

// At this speed a day lasts 0.864 s. The game starts just after midnight on the tenth of a month
// without a clock change, so the claims of a test step stay inside one day and a pause of a day
// and a little more reaches the next one.
constexpr const char* kTimeScale = "100000";
// At this scale 890 ms are 89000 game seconds, or 24 hours and 43 minutes: from 00:30 the clock
// gets to 01:13 on the next day.
constexpr auto kOneDay = std::chrono::milliseconds(890);

std::string earlyOnTheTenth() {
    std::tm local{};
    local.tm_year = 2031 - 1900;
    // Months count from 0, so this is June.
    local.tm_mon = 5;
    local.tm_mday = 10;
    local.tm_min = 30;
    // A negative value lets mktime find out whether summer time applies, so the result is 00:30
    // local time either way.
    local.tm_isdst = -1;
    return std::to_string(std::mktime(&local));
}

class WelfareTest : public ServerTest {
protected:
    void startEarly(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--time-scale", kTimeScale, "--start-time", earlyOnTheTenth()});
        startServer(extra);
    }

    // Each reply has the request's second id plus one, so claim 6 is answered by 7.
    std::uint16_t claim(Player& player, std::uint16_t id2, const google::protobuf::MessageLite* body = nullptr) {
        return ask(player, 14, id2, 0, body, id2 + 1).code;
    }

    std::uint16_t monthCard(Player& player, E_MONTHCARD_GET_REWARD_TYPE type) {
        msg_c2g_monthcard_get_reward request;
        request.set_type(type);
        const ServerPacket reply = ask(player, 14, 3, 0, &request, 4);
        if (reply.code == 73) {
            EXPECT_TRUE(reply.body.empty()) << "a refusal must not mark the reward as taken";
        }
        return reply.code;
    }

    msg_g2c_monthcard_info monthCardInfo(Player& player, std::uint16_t expectedCode) {
        const ServerPacket reply = ask(player, 14, 1, 0, nullptr, 2);
        EXPECT_EQ(reply.code, expectedCode);
        // The same request also brings the sign-in, benefit and golden finger messages; they are
        // dropped here.
        player.gate->clear();
        return reply.as<msg_g2c_monthcard_info>();
    }
};

TEST_F(WelfareTest, InformationComesInFourMessagesAndEachRewardIsTakenOncePerDay) {
    startEarly({"--starting-chips", "5000"});
    Player ann = join("device-ann");

    ann.gate->send(14, 1, 0);
    ASSERT_TRUE(ann.gate->waitFor(14, 2));
    const auto signIn = ann.gate->waitFor(14, 5);
    const auto benefit = ann.gate->waitFor(14, 8);
    const auto finger = ann.gate->waitFor(14, 11);
    ASSERT_TRUE(signIn && benefit && finger);
    EXPECT_EQ(signIn->as<msg_g2c_signin_info>().gotday(), 0u);
    EXPECT_EQ(benefit->as<msg_g2c_benefit_info>().maxtimes(), 3u);
    EXPECT_EQ(finger->as<msg_g2c_goldenfinger_info>().maxtimes(), 2u);

    EXPECT_EQ(claim(ann, 6), 74);
    EXPECT_EQ(claim(ann, 6), 75);
    EXPECT_EQ(claim(ann, 9), 76) << "6000 chips are below the threshold";
    EXPECT_EQ(claim(ann, 9), 77) << "11000 chips are not";
    EXPECT_EQ(claim(ann, 12), 78);
    EXPECT_EQ(claim(ann, 12), 78);
    EXPECT_EQ(claim(ann, 12), 79);
    // Sign-in gives 1000, the one granted benefit 5000 and the two golden fingers 3000 each, which
    // makes 17000. The refused claims add nothing.
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 5000 + 1000 + 5000 + 2 * 3000);

    std::this_thread::sleep_for(kOneDay);
    EXPECT_EQ(claim(ann, 6), 74) << "a new day";
    EXPECT_EQ(claim(ann, 12), 78);
    ann.gate->clear();
    ann.gate->send(14, 1, 0);
    const auto nextDay = ann.gate->waitFor(14, 5);
    ASSERT_TRUE(nextDay);
    EXPECT_EQ(nextDay->as<msg_g2c_signin_info>().gotday(), 2u) << "two sign-ins this month";
    EXPECT_EQ(nextDay->as<msg_g2c_signin_info>().isgottoday(), 1u);
    // The new day adds 2000 for the sign-in and 3000 for one golden finger: 22000.
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 5000 + 1000 + 5000 + 2 * 3000 + 2000 + 3000)
        << "the second sign-in of the month pays twice the first";
}

TEST_F(WelfareTest, TheBenefitIsForPlayersLowOnChipsAFewTimesADay) {
    startEarly({"--starting-chips", "0"});
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    // The count must stay as it was on a refusal, so both the code and the number of benefits
    // taken are compared.
    const auto benefit = [&](std::uint16_t code, std::uint32_t times) {
        const ServerPacket reply = ask(ann, 14, 9, 0, nullptr, 10);
        EXPECT_EQ(reply.code, code);
        EXPECT_EQ(reply.as<msg_g2c_benefit_info>().gottimes(), times);
        EXPECT_EQ(reply.as<msg_g2c_benefit_info>().maxtimes(), 3u);
    };
    // Gifts to Bob are the way to bring Ann's chips down again, which is why he is in this test.
    const auto giveAway = [&](std::uint32_t gift) { ASSERT_EQ(giveGift(ann, gift, bob.uid).code, 24); };
    benefit(76, 1);
    benefit(76, 2);
    benefit(77, 2); // 10000 chips are not below the threshold
    giveAway(4);    // a cake for 10000 chips
    benefit(76, 3);
    giveAway(3);    // a coffee for 5000 chips
    // She has 0 chips again, so only the daily count can be the reason for this refusal.
    benefit(77, 3); // three a day
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 0);
}

TEST_F(WelfareTest, TheMonthCardPaysDailyAndYesterdayForTenGold) {
    // Makes the key pair: the server gets the public key at its start, and the test's store uses
    // the other one for its purchases.
    ASSERT_EQ(ServerProcess::runCommand({"--make-store-keys", folder.string()}), 0);
    startEarly({"--store-public-key", (folder / "sandbox-store.pub").string()});
    Player ann = join("device-ann");
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_TODYA), 73) << "no card yet";

    const auto store = SandboxStore::fromKeyFile((folder / "sandbox-store.key").string());
    msg_c2g_google_iab purchase;
    purchase.set_productid(
        store->purchase("com.tarvolinqueste.lumora.monthcard25", "card", 1, std::to_string(ann.uid)).token);
    ASSERT_EQ(ask(ann, 5, 5, 0, &purchase, 6).code, 44);

    msg_g2c_monthcard_info info = monthCardInfo(ann, 70);
    EXPECT_EQ(info.isgottoday(), 0u);
    EXPECT_EQ(info.cangetyesterday(), 0u) << "the card did not run yesterday";
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA), 73);
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_TODYA), 72);
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_TODYA), 73);
    EXPECT_EQ(monthCardInfo(ann, 70).isgottoday(), 1u);

    // The card was bought and used on the first day; two days on, yesterday is the day without a
    // claim.
    std::this_thread::sleep_for(2 * kOneDay); // a day without claiming
    info = monthCardInfo(ann, 70);
    EXPECT_EQ(info.isgottoday(), 0u);
    EXPECT_EQ(info.cangetyesterday(), 1u);
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA), 72);
    EXPECT_EQ(monthCard(ann, E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA), 73);
    const msg_user_info now = userInfo(ann, ann.uid);
    EXPECT_EQ(now.gold(), 50 - 10);
    // Two rewards of 20000 were paid, one for the first day and one for yesterday; today's is
    // still open. Only the late one cost gold.
    EXPECT_EQ(now.chips(), 20000 + 2 * 20000);
}

} // namespace
