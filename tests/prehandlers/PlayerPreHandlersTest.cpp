/*
 * Plays server messages into the pre-handlers and checks what they leave in the player and the
 * welfare state. A test fills a message, passes it to fromServer() with its two ids and a code,
 * and reads the result straight afterwards. Where a notice names a player, it is also sent for
 * someone else, to show that it then changes nothing. Within a test the state carries over from
 * one message to the next, so the order of the steps matters.
 */
#include "PreHandlerTestSupport.h"

namespace prehandler_test {
namespace {

TEST_F(PreHandlerTest, EveryPairOfTheCatalogueHasItsPreHandler) {
    PreHandlers::install();
    // Compares the handlers Net really holds with the size of the catalogue. The literal below has
    // to change whenever a pre-handler is added or removed.
    EXPECT_EQ(Net::instance().preHandlerCount(), PreHandlers::kCount);
    EXPECT_EQ(PreHandlers::kCount, 66u);
}

// Pairs an attribute with a way to read it back. The readers widen to 64 bits so that fields of
// different types fit one table.
struct AttrCase {
    e_attr attr;
    std::int64_t value;
    std::int64_t (*read)();
};

TEST_F(PreHandlerTest, AnAttributeUpdateSetsThatAttributeOfThePlayerOnly) {
    // The values for exp and chips do not fit into 32 bits, so a handler that narrowed them would
    // fail here.
    const AttrCase cases[] = {
        {e_attr::exps, 5'000'000'000, [] { return me->exp; }},
        {e_attr::level, 12, [] { return std::int64_t{me->level}; }},
        {e_attr::chip, 7'000'000'000, [] { return me->chips; }},
        {e_attr::gold, 450, [] { return std::int64_t{me->gold}; }},
        {e_attr::like, 9, [] { return std::int64_t{me->like}; }},
        {e_attr::viplevels, 4, [] { return std::int64_t{me->vipLevel}; }},
        {e_attr::vipexps, 321, [] { return std::int64_t{me->vipExp}; }},
    };
    for (const AttrCase& c : cases) {
        msg_g2c_attr_update update;
        // Sent for another player first, while the field is still 0; the same message is then sent
        // for the player.
        update.set_playerid(kSomeoneElse);
        update.set_attr(c.attr);
        update.set_value(c.value);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
        EXPECT_EQ(c.read(), 0) << "another player's update, attribute " << c.attr;
        update.set_playerid(kMe);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
        EXPECT_EQ(c.read(), c.value) << "attribute " << c.attr;
    }
    // Carries no attribute, which keeps it from parsing. The experience must still be the value
    // set by the first case.
    msg_g2c_attr_update incomplete;
    incomplete.set_playerid(kMe);
    incomplete.set_value(1);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &incomplete);
    EXPECT_EQ(me->exp, 5'000'000'000) << "a body that does not parse is ignored";
}

struct ReminderCase {
    std::int64_t chips;
    std::int32_t benefitTaken;
    bool reminds;
};

TEST_F(PreHandlerTest, LowChipsRemindOfTheBenefitWhileItIsStillOpenToday) {
    // The threshold is 10000 and does not itself count as low: 9999 reminds, 10000 does not. In
    // the last row both of the two benefits are taken, so few chips alone are not enough.
    const ReminderCase cases[] = {
        {9999, 0, true},
        {10000, 0, false},
        {0, 0, true},
        {9999, 2, false},
    };
    Welfare::instance().benefitMaxTimes = 2;
    for (const ReminderCase& c : cases) {
        Welfare::instance().benefitGotTimes = c.benefitTaken;
        msg_g2c_attr_update update;
        update.set_playerid(kMe);
        update.set_attr(e_attr::chip);
        update.set_value(c.chips);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
        EXPECT_EQ(messageBox(), c.reminds ? text("welfare_benefit_remind") : kNoBox) << c.chips;
        if (c.reminds) {
            EXPECT_TRUE(boxAsks());
            // Closes the box so that the next case starts without one.
            answer(false);
        }
    }
    msg_g2c_attr_update gold;
    gold.set_playerid(kMe);
    gold.set_attr(e_attr::gold);
    gold.set_value(1);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &gold);
    EXPECT_EQ(messageBox(), kNoBox) << "only a chip update reminds";
}

TEST_F(PreHandlerTest, OnlyThePlayersOwnProfileReplacesThePlayer) {
    msg_user_info info;
    info.set_uid(kSomeoneElse);
    info.set_face(2);
    info.set_nickname("Other");
    info.set_sex(1);
    info.set_address("Lyon");
    info.set_birthday("1990-01-01");
    info.set_level(3);
    info.set_exp(40);
    info.set_gold(5);
    info.set_chips(12345);
    info.set_like(1);
    info.set_vip_exp(0);
    info.set_vip_level(0);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    EXPECT_EQ(me->nickname, "");
    // The same message goes out again with the player's own id, so the id alone decides whether
    // the profile is taken over.
    info.set_uid(kMe);
    info.set_nickname("Me");
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    EXPECT_EQ(me->nickname, "Me");
    EXPECT_EQ(me->chips, 12345);
    // The address of the message ends up in the player's city.
    EXPECT_EQ(me->city, "Lyon");
}

TEST_F(PreHandlerTest, AProfileChangeCopiesTheFieldsItCarries) {
    me->nickname = "Before";
    // The message has no address set, so the city must keep its old value while the other fields
    // change.
    me->city = "Oslo";
    msg_g2c_set_user_info profile;
    profile.set_nickname("After");
    profile.set_sex(1);
    profile.set_signature("hello");
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, 31, &profile);
    EXPECT_EQ(me->nickname, "After");
    EXPECT_EQ(me->sex, 1);
    EXPECT_EQ(me->signature, "hello");
    EXPECT_EQ(me->city, "Oslo");
}

TEST_F(PreHandlerTest, AHandedOverGiftIsKeptWhenItIsForThePlayer) {
    struct GiftCase {
        std::uint16_t code;
        std::int32_t to; // 0: the notice names nobody
        bool kept;
    };
    // Code 26 hands a gift over, and a notice without a recipient counts as meant for the player.
    // Code 24 keeps nothing, even when it names the player.
    const GiftCase cases[] = {{26, 0, true}, {26, kMe, true}, {26, kSomeoneElse, false}, {24, kMe, false}};
    for (const GiftCase& c : cases) {
        // Emptied for each case, so that the size below tells about this notice alone.
        me->gifts.clear();
        msg_g2c_give_gift_res gift;
        gift.set_frompid(kSomeoneElse);
        gift.set_frompface(1);
        gift.set_frompnick("Giver");
        gift.set_frompsex(0);
        gift.set_giftid(3);
        // Left unset for 0, which is not the same as sending a recipient of 0.
        if (c.to != 0)
            gift.set_topid(c.to);
        fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, c.code, &gift);
        ASSERT_EQ(me->gifts.size(), c.kept ? 1u : 0u) << c.code << " to " << c.to;
        if (c.kept) {
            EXPECT_EQ(me->gifts.front().fromNick, "Giver");
        }
    }
}

TEST_F(PreHandlerTest, AchievementsAreTheOwnPlayersAndFollowProgressAndRewards) {
    msg_g2c_achievement_infos infos;
    // The list goes out for someone else first and must leave the player's achievements empty.
    infos.set_playerid(kSomeoneElse);
    msg_achievement_info* info = infos.add_infos();
    info->set_achievemnttype(2);
    msg_achievement_cell_info* cell = info->add_subinfos();
    cell->set_achievemntsubtype(1);
    cell->set_getlevel(0);
    cell->set_value(10);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &infos);
    EXPECT_TRUE(me->achievements.empty());
    infos.set_playerid(kMe);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &infos);
    // One type with one subtype gives one flat entry.
    ASSERT_EQ(me->achievements.size(), 1u);

    // Neither follow-up names a player; they find the entry by type 2 and subtype 1. The checks
    // come after both: progress has raised the value from 10 to 25, and the reward has set the
    // level to 2 without disturbing that value.
    msg_g2c_achievement_info_update progress;
    progress.set_achievemnttype(2);
    progress.set_achievemntsubtype(1);
    progress.set_value(25);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO_UPDATE, 0, &progress);
    msg_g2c_achievement_getreward reward;
    reward.set_achievemnttype(2);
    reward.set_achievemntsubtype(1);
    reward.set_getlevel(2);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, 0, &reward);
    EXPECT_EQ(me->achievements[0].value, 25u);
    EXPECT_EQ(me->achievements[0].getLevel, 2);
}

TEST_F(PreHandlerTest, TheWelfareStateFollowsItsNotices) {
    Welfare& welfare = Welfare::instance();
    msg_g2c_monthcard_info card;
    card.set_expiredtime(1'900'000'000);
    card.set_isgottoday(0);
    // The flag is turned round on the way in: a reward for yesterday that can still be fetched
    // means that it is not taken yet.
    card.set_cangetyesterday(1);
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_INFO, 70, &card);
    EXPECT_TRUE(welfare.monthCardActive);
    EXPECT_FALSE(welfare.monthCardGotToday);
    EXPECT_FALSE(welfare.monthCardYesterdayTaken);
    EXPECT_EQ(welfare.monthCardExpireTime, 1'900'000'000u);

    msg_g2c_monthcard_get_reward taken;
    // Fetching yesterday's reward must not mark today's as taken. The second notice then sets
    // today's flag.
    taken.set_type(E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA);
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, 72, &taken);
    EXPECT_TRUE(welfare.monthCardYesterdayTaken);
    EXPECT_FALSE(welfare.monthCardGotToday);
    taken.set_type(E_MONTHCARD_GET_REWARD_TYPE_TODYA);
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, 72, &taken);
    EXPECT_TRUE(welfare.monthCardGotToday);
    // The same notice with code 71 and no body means that there is no active card.
    fromServer(ID1_CG_WELFARE, ID2_G2C_MONTHCARD_INFO, 71);
    EXPECT_FALSE(welfare.monthCardActive);

    msg_g2c_signin_info signIn;
    signIn.set_gotday(4);
    signIn.set_isgottoday(0);
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO, 0, &signIn);
    // Both answers to a sign-in come without a body, so the handler counts by itself: code 75
    // leaves the 4 days alone, code 74 makes them 5 and marks today as signed.
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES, 75);
    EXPECT_EQ(welfare.signInDays, 4) << "a refused sign-in changes nothing";
    EXPECT_FALSE(welfare.signedInToday);
    fromServer(ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES, 74);
    EXPECT_EQ(welfare.signInDays, 5);
    EXPECT_TRUE(welfare.signedInToday);

    // The info and the claim answer carry the same message and must fill the same fields. The id
    // doubles as the number of times taken, which ties the expected number to the message of that
    // round.
    for (const std::uint16_t id2 : {ID2_G2C_BENEFIT_INFO, ID2_G2C_BENEFIT_GET}) {
        msg_g2c_benefit_info benefit;
        benefit.set_gottimes(id2);
        benefit.set_maxtimes(20);
        fromServer(ID1_CG_WELFARE, id2, 76, &benefit);
        EXPECT_EQ(welfare.benefitGotTimes, id2);
        EXPECT_EQ(welfare.benefitMaxTimes, 20);
    }
    // The same pattern for a second pair of counters. Its maximum of 30 differs from the 20 above,
    // so counters that got mixed up would show.
    for (const std::uint16_t id2 : {ID2_G2C_GOLDENFINGER_INFO, ID2_G2C_GOLDENFINGER_GET}) {
        msg_g2c_goldenfinger_info finger;
        finger.set_gottimes(id2);
        finger.set_maxtimes(30);
        fromServer(ID1_CG_WELFARE, id2, 78, &finger);
        EXPECT_EQ(welfare.goldenFingerGotTimes, id2);
        EXPECT_EQ(welfare.goldenFingerMaxTimes, 30);
    }
}

} // namespace
} // namespace prehandler_test
