/*
 * Drives a running server through its client protocol to check how achievement progress is pushed,
 * paid out and listed. The single test is one chain: a gift from ann raises a counter, the counter
 * lets her collect, and bob's later request reads the same counter and level back. The helpers
 * wait for a push, ask for a reward and search a list, so the test body mostly holds expected
 * numbers.
 */
#include "ServerTest.h"

namespace {

// The catalogue's "other" achievements: gifts given (target 1, 10, 100; the first pays 1000
// chips) and friends made.
constexpr std::uint32_t kOther = 5;
constexpr std::uint32_t kGiftsGiven = 1;
constexpr std::uint32_t kFriends = 2;

class AchievementTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        startServer();
    }

    // Waits for a push and sends nothing itself. On a timeout it records a failure and returns an
    // empty message, so the caller goes on with default values.
    msg_g2c_achievement_info_update progress(Player& player) {
        const auto update = player.gate->waitFor(13, 3);
        EXPECT_TRUE(update) << "no progress push";
        return update ? update->as<msg_g2c_achievement_info_update>() : msg_g2c_achievement_info_update{};
    }

    // A paid and a refused claim come back in the same kind of reply; code 0 means paid and 1
    // refused.
    ServerPacket collect(Player& player, std::uint32_t type, std::uint32_t subType) {
        msg_c2g_achievement_getreward request;
        request.set_achievemnttype(type);
        request.set_achievemntsubtype(subType);
        return ask(player, 13, 4, 0, &request, 5);
    }

    // The type sits on the outer group and the subtype on the inner cell, so both must match. The
    // result points into `infos`, which must outlive it, and is null when nothing matches.
    const msg_achievement_cell_info* cell(const msg_g2c_achievement_infos& infos, std::uint32_t type,
                                          std::uint32_t subType) {
        for (const auto& info : infos.infos()) {
            for (const auto& cell : info.subinfos()) {
                if (info.achievemnttype() == type && cell.achievemntsubtype() == subType)
                    return &cell;
            }
        }
        return nullptr;
    }
};

TEST_F(AchievementTest, ProgressIsPushedAndARewardIsPaidOnlyOnceItsTargetIsReached) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    EXPECT_EQ(collect(ann, kOther, kGiftsGiven).code, 1) << "nothing given yet";

    ASSERT_EQ(giveGift(ann, 1, bob.uid).code, 24);
    const auto given = progress(ann);
    EXPECT_EQ(given.achievemnttype(), kOther);
    EXPECT_EQ(given.achievemntsubtype(), kGiftsGiven);
    EXPECT_EQ(given.value(), 1u);

    const ServerPacket paid = collect(ann, kOther, kGiftsGiven);
    EXPECT_EQ(paid.code, 0);
    EXPECT_EQ(paid.as<msg_g2c_achievement_getreward>().getlevel(), 1u);
    // The gift cost 1000 and the reward pays 1000, which brings ann back to 20000; an unpaid
    // reward would leave 19000.
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 20000 - 1000 + 1000);
    const ServerPacket again = collect(ann, kOther, kGiftsGiven);
    EXPECT_EQ(again.code, 1) << "the next level needs 10 gifts";
    EXPECT_EQ(again.as<msg_g2c_achievement_getreward>().getlevel(), 1u);
    EXPECT_EQ(collect(ann, 9, 9).code, 1) << "not in the catalogue";

    msg_c2w_add_friend add;
    add.set_uid(bob.uid);
    ASSERT_EQ(ask(ann, 16, 3, 0, &add, 4).code, 82);
    EXPECT_EQ(progress(ann).achievemntsubtype(), kFriends);

    msg_c2g_achievement_info request;
    request.set_playerid(static_cast<std::uint32_t>(ann.uid));
    const auto infos = ask(bob, 13, 1, 0, &request, 2).as<msg_g2c_achievement_infos>();
    EXPECT_EQ(infos.playerid(), static_cast<std::uint32_t>(ann.uid)) << "anyone's list can be read";
    const msg_achievement_cell_info* gifts = cell(infos, kOther, kGiftsGiven);
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->getlevel(), 1u);
    EXPECT_EQ(gifts->value(), 1u);
    ASSERT_TRUE(cell(infos, 1, 10)) << "every achievement of the catalogue is listed";
    EXPECT_EQ(cell(infos, 1, 10)->value(), 0u);
}

} // namespace
