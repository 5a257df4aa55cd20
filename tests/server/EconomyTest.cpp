#include "ServerTest.h"

#include <thread>

namespace {

class EconomyTest : public ServerTest {
protected:
    msg_g2c_get_free_chips freeChips(Player& player) {
        const ServerPacket reply = ask(player, 3, 1, 11, nullptr, 2);
        EXPECT_EQ(reply.code, 11);
        return reply.as<msg_g2c_get_free_chips>();
    }

    ServerPacket buy(Player& player, int item, int count = 1) {
        msg_c2g_buy request;
        request.set_item_id(item);
        request.set_count(count);
        return ask(player, 5, 3, 0, &request, 4);
    }

    // The value of the next attribute update of `attribute` to arrive.
    std::int64_t nextUpdate(Player& player, e_attr attribute) {
        for (int i = 0; i < 10; ++i) {
            const auto update = player.gate->waitFor(4, 9);
            if (!update)
                break;
            if (update->as<msg_g2c_attr_update>().attr() == attribute)
                return update->as<msg_g2c_attr_update>().value();
        }
        ADD_FAILURE() << "no update of attribute " << attribute;
        return -1;
    }
};

// Level 1 without VIP earns 100 chips an hour; at 36000 times speed that is 1000 chips a second.
TEST_F(EconomyTest, FreeChipsFillByTheHourUpToTheCapacityAndAreCollectedOnce) {
    // About 333 chips a second: a loaded machine has 1.8 s to log in and ask before the first
    // reading reaches its bound.
    startServer({"--time-scale", "12000"});
    Player ann = join("device-ann");
    const msg_g2c_get_free_chips early = freeChips(ann);
    EXPECT_EQ(early.capacity(), 888);
    EXPECT_LT(early.chips(), 600);

    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    const msg_g2c_get_free_chips later = freeChips(ann);
    EXPECT_GE(later.chips() - early.chips(), 250) << "about 300 chips in 0.9 s";
    EXPECT_LE(later.chips() - early.chips(), 888);

    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(freeChips(ann).chips(), 888) << "the store stops at its capacity";
    ann.gate->clear();
    const ServerPacket collected = ask(ann, 3, 1, 12, nullptr, 2);
    ASSERT_EQ(collected.code, 12);
    EXPECT_EQ(collected.as<msg_g2c_get_free_chips>().chips(), 888);
    EXPECT_EQ(nextUpdate(ann, chip), 20000 + 888);
    EXPECT_LT(freeChips(ann).chips(), 300) << "collecting empties the store";
}

TEST_F(EconomyTest, CapacityUpgradesCostGoldAndKeepWhatTheStoreHolds) {
    // Ten game hours fill the 888 store; at half the speed over twice the time, a slow machine
    // has more room before the bigger store fills past the bound below.
    startServer({"--time-scale", "18000", "--starting-gold", "23100"});
    Player ann = join("device-ann");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_EQ(freeChips(ann).chips(), 888);

    ann.gate->clear();
    ASSERT_EQ(ask(ann, 3, 3, 0, nullptr, 4).code, 13);
    EXPECT_EQ(nextUpdate(ann, gold), 23100 - 60);
    const auto state = ann.gate->waitFor(3, 2);
    ASSERT_TRUE(state) << "the new capacity is announced";
    EXPECT_EQ(state->as<msg_g2c_get_free_chips>().capacity(), 1888);
    EXPECT_GE(state->as<msg_g2c_get_free_chips>().chips(), 888);
    EXPECT_LT(state->as<msg_g2c_get_free_chips>().chips(), 1200) << "what the small store turned away stays away";

    int upgrades = 1;
    while (ask(ann, 3, 3, 0, nullptr, 4).code == 13)
        ++upgrades;
    EXPECT_EQ(upgrades, 12);
    EXPECT_EQ(freeChips(ann).capacity(), 8888888);
    EXPECT_EQ(ask(ann, 3, 3, 0, nullptr, 4).code, 16) << "the top step";
    EXPECT_EQ(userInfo(ann, ann.uid).gold(), 23100 - 23040);
}

TEST_F(EconomyTest, ChipPackagesAndUpgradesCostGoldThatMustBeThere) {
    startServer();
    Player ann = join("device-ann");
    ann.gate->clear();
    ASSERT_EQ(buy(ann, 1).code, 40);
    EXPECT_EQ(nextUpdate(ann, gold), 20);
    EXPECT_EQ(nextUpdate(ann, chip), 20000 + 30000) << "30 gold buy 30,000 chips";

    EXPECT_EQ(buy(ann, 1).code, 42) << "20 gold left";
    EXPECT_EQ(buy(ann, 7).code, 43);
    EXPECT_EQ(buy(ann, 0).code, 43);
    EXPECT_EQ(buy(ann, 1, 0).code, 41);
    EXPECT_EQ(ask(ann, 3, 3, 0, nullptr, 4).code, 15) << "the first upgrade costs 60 gold";
    const msg_user_info info = userInfo(ann, ann.uid);
    EXPECT_EQ(info.gold(), 20);
    EXPECT_EQ(info.chips(), 50000);
}

} // namespace
