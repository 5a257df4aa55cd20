/*
 * Checks what a gift costs, who is told of it and what is recorded for the receiver. giveGift with
 * a uid pays for one receiver; without one the gift goes to the others seated in the buyer's room
 * at one price per head, and the balance must cover them all or nothing changes. Balances are read
 * back through userInfo, so the expected sums rest on the starting 20000 chips and 50 gold and on
 * the prices noted below.
 */
#include "ServerTest.h"

namespace {

constexpr std::uint32_t kRose = 1;      // 1000 chips
constexpr std::uint32_t kBeer = 2;      // 2000 chips
constexpr std::uint32_t kCocktail = 5;  // 20000 chips
constexpr std::uint32_t kChampagne = 7; // 10 gold
constexpr std::uint32_t kRocket = 12;   // 2000 gold

class GiftTest : public ServerTest {
protected:
    // The tests here share the default server options, so the server is started before each test's
    // body runs.
    void SetUp() override {
        ServerTest::SetUp();
        startServer();
    }
};

TEST_F(GiftTest, AGiftToOnePlayerIsPaidAndReachesThem) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");

    const ServerPacket bought = giveGift(ann, kRose, bob.uid);
    ASSERT_EQ(bought.code, 24);
    EXPECT_EQ(bought.as<msg_g2c_give_gift_res>().topid(), static_cast<std::uint32_t>(bob.uid));
    const auto received = bob.gate->waitFor(3, 8);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->code, 26);
    const auto gift = received->as<msg_g2c_give_gift_res>();
    EXPECT_EQ(gift.frompid(), static_cast<std::uint32_t>(ann.uid));
    EXPECT_EQ(gift.giftid(), kRose);
    EXPECT_EQ(gift.topid(), static_cast<std::uint32_t>(bob.uid));

    // The rose took 1000 chips and this takes 10 gold, so 20000 - 1000 = 19000 chips and 50 - 10 =
    // 40 gold remain.
    ASSERT_EQ(giveGift(ann, kChampagne, bob.uid).code, 24);
    const msg_user_info annNow = userInfo(ann, ann.uid);
    EXPECT_EQ(annNow.chips(), 19000);
    EXPECT_EQ(annNow.gold(), 40);

    EXPECT_EQ(giveGift(ann, kRocket, bob.uid).code, 25) << "2000 gold is more than ann has";
    EXPECT_EQ(giveGift(ann, 99, bob.uid).code, 25) << "no such gift";
    EXPECT_EQ(giveGift(ann, kRose, ann.uid).code, 25) << "not to oneself";
    EXPECT_EQ(giveGift(ann, kRose, 424242).code, 25);
    EXPECT_EQ(giveGift(ann, kRose).code, 25) << "a gift to the room needs a room";
    EXPECT_EQ(userInfo(ann, ann.uid).gold(), 40) << "refusals cost nothing";

    const msg_user_info bobNow = userInfo(ann, bob.uid);
    // The rose and the champagne; the refused gifts left no entry.
    ASSERT_EQ(bobNow.giftinfos_size(), 2);
    EXPECT_EQ(bobNow.giftinfos(0).itemid(), kChampagne) << "newest first";
    EXPECT_EQ(bobNow.giftinfos(1).playerid(), static_cast<std::uint32_t>(ann.uid));
}

TEST_F(GiftTest, ARoomGiftGoesToEveryoneElseSeatedAndShowsOnTheirSeats) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");
    Player dan = join("device-dan");
    const int room = enterRoom(ann, 3, 1).as<msg_c2g_enter_room_rsp>().roomid();
    ASSERT_EQ(enterRoom(bob, 3, 1, room).code, 20);
    ASSERT_EQ(enterRoom(cid, 3, 1, room).code, 20);

    ASSERT_EQ(giveGift(ann, kBeer).code, 24);
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 20000 - 2 * 2000) << "one gift per receiver";
    // Two gifts times three watchers make six notices. Each pass takes one from every seat, the
    // buyer's included, so a missing second notice fails in the second pass.
    for (Player* receiver : {&bob, &cid}) {
        for (Player* watcher : {&ann, &bob, &cid}) {
            const auto notice = watcher->gate->waitFor(3, 8);
            ASSERT_TRUE(notice) << "every seat sees every gift fly";
            EXPECT_EQ(notice->code, 26);
        }
        EXPECT_EQ(userInfo(dan, receiver->uid).giftinfos(0).itemid(), kBeer);
    }
    EXPECT_TRUE(dan.gate->nothingFor(3, 8));
    EXPECT_EQ(userInfo(dan, ann.uid).giftinfos_size(), 0) << "the buyer gives nothing to themselves";

    ASSERT_EQ(enterRoom(dan, 3, 1, room).code, 20);
    dan.gate->send(7, 1, 0);
    bool sawGift = false;
    // dan is told of the three players seated before him; their order is left open, so the loop
    // picks bob's packet out by uid.
    for (int i = 0; i < 3; ++i) {
        const auto joined = dan.gate->waitFor(7, 2);
        ASSERT_TRUE(joined);
        const auto notice = joined->as<msg_g2c_room_player_join>();
        if (notice.uid() != bob.uid)
            continue;
        sawGift = notice.has_giftinfo() && notice.giftinfo().itemid() == kBeer;
        // The time left counts down from 600; the bounds allow for less than 10 to have passed
        // since the gift was given.
        EXPECT_GT(notice.giftlefttime(), 590u);
        EXPECT_LE(notice.giftlefttime(), 600u);
    }
    EXPECT_TRUE(sawGift) << "a newcomer sees the gift still shown on bob's seat";
}

TEST_F(GiftTest, ARoomGiftThatTheBalanceCoversForOnlySomeReceiversChargesNothingAndGivesNothing) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");
    const int room = enterRoom(ann, 3, 1).as<msg_c2g_enter_room_rsp>().roomid();
    ASSERT_EQ(enterRoom(bob, 3, 1, room).code, 20);
    ASSERT_EQ(enterRoom(cid, 3, 1, room).code, 20);

    EXPECT_EQ(giveGift(ann, kCocktail).code, 25) << "two cocktails cost 40000 chips, ann has 20000";
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 20000);
    EXPECT_TRUE(bob.gate->nothingFor(3, 8));
    EXPECT_EQ(userInfo(ann, bob.uid).giftinfos_size(), 0);
    EXPECT_EQ(userInfo(ann, cid.uid).giftinfos_size(), 0);

    // The price may use up the balance exactly: 20000 - 20000 = 0. This also shows that the
    // refusal above came from the total for two, not from the price of one.
    ASSERT_EQ(giveGift(ann, kCocktail, bob.uid).code, 24) << "one cocktail is within the balance";
    EXPECT_EQ(userInfo(ann, ann.uid).chips(), 0) << "charged once, at the catalogue's price";
}

} // namespace
