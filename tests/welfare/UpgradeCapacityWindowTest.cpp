/*
 * Exercises the window that raises the free-chips capacity, from the query it sends on opening to
 * the answer to a paid upgrade. Labels follow the query's reply alone; the upgrade's reply only
 * ends the waiting and opens a message box. Tests play the server by hand, first letting the
 * opening query go out and then sending a capacity or a reply code. Since nothing but a reported
 * capacity moves the window off its first row, a test that reports none can rely on the 60 gold
 * price.
 */
#include "WelfareTestSupport.h"

#include "windows/UpgradeCapacityWindow.h"

namespace welfare_test {
namespace {

class UpgradeCapacityWindowTest : public WindowTest {
protected:
    // The window open, the query it sends on opening already taken.
    void open() {
        UpgradeCapacityWindow::show();
        settle();
        // Without this the opening query would be counted among the packets of the upgrade tests.
        sent();
    }
    // Code 11 marks the reply to this window's query. The same message with code 12 answers a
    // collection of chips, which the window must ignore.
    void reportCapacity(std::int64_t capacity, std::uint16_t code = 11) {
        msg_g2c_get_free_chips state;
        state.set_capacity(capacity);
        state.set_chips(100);
        fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, code, &state);
    }
    // In the order level, current capacity, next capacity, price, which the expected lists below
    // follow.
    std::vector<std::string> labels() const {
        return {textOf("UpgradeCapacity/LabelLevel"), textOf("UpgradeCapacity/LabelCurrentCapacity"),
                textOf("UpgradeCapacity/LabelNextCapacity"), textOf("UpgradeCapacity/LabelNeedGold")};
    }
    bool busy() const { return Loading::get(UpgradeCapacityWindow::instance()) != nullptr; }
    // Confirms an upgrade of the first row, which the player can pay for.
    void requestUpgrade() {
        // Exactly the price of the first row. It is set again on each call, so repeated upgrades
        // in one test start with the same gold.
        me->gold = 60;
        tap("BtnUpgrade");
        answer(true);
    }
};

using Labels = std::vector<std::string>;

TEST_F(UpgradeCapacityWindowTest, OpeningAsksForTheCapacityAndShowsTheFirstRowMeanwhile) {
    UpgradeCapacityWindow::show();
    // Read before settling: the query goes out at once and does not wait for the fade.
    const std::vector<Packet> packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CG);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_GET_FREE_CHIPS);
    // The code alone says that this is a query, as the packet has no body.
    EXPECT_EQ(packets[0].head.code, 11);
    EXPECT_EQ(packets[0].head.length, 0);
    settle();
    EXPECT_TRUE(UpgradeCapacityWindow::instance()->isVisible());
    EXPECT_EQ(UpgradeCapacityWindow::instance()->getOpacity(), 255);
    EXPECT_EQ(host.audio().effects().back().file, "Sound/sfx_ui_popup.mp3");
    EXPECT_EQ(labels(), (Labels{"1", "888", "1888", "60"}));
}

TEST_F(UpgradeCapacityWindowTest, OnlyTheQueryReplyChangesTheLabels) {
    open();
    reportCapacity(18888);
    EXPECT_EQ(labels(), (Labels{"5", "18888", "38888", "300"}));
    // A capacity the table does know, so the unchanged labels show that the code was looked at and
    // not the number.
    reportCapacity(3888, 12);
    EXPECT_EQ(labels(), (Labels{"5", "18888", "38888", "300"})) << "the collection's reply";
    // The reported number is still shown, while the level, next capacity and price, which come
    // from a table row, turn into dashes.
    reportCapacity(12345);
    EXPECT_EQ(labels(), (Labels{"-", "12345", "-", "-"})) << "a capacity the table does not know";
    // Sent without a body: the capacity of the message before must survive.
    fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, 11);
    EXPECT_EQ(UpgradeCapacityWindow::instance()->getCapacity(), 12345) << "a body that does not parse";
}

TEST_F(UpgradeCapacityWindowTest, TheUpgradeButtonWeighsTheGoldAgainstThePriceFirst) {
    // 60 and 59 gold lie on either side of the first row's price. At the highest capacity the
    // answer is the same with 0 and with 50000 gold, so the maximum is reported ahead of any lack
    // of gold.
    const struct {
        std::int64_t capacity;
        std::int32_t gold;
        const char* box;
        bool asks;
    } cases[] = {
        {888, 60, "shop_buy_confirm", true},        {888, 59, "uc_gold_insufficient", false},
        {388888, 100000, "shop_buy_confirm", true}, {8888888, 0, "uc_max_capacity", false},
        {8888888, 50000, "uc_max_capacity", false},
    };
    open();
    for (const auto& c : cases) {
        reportCapacity(c.capacity);
        me->gold = c.gold;
        tap("BtnUpgrade");
        EXPECT_EQ(messageBox(), text(c.box)) << c.capacity << " with " << c.gold;
        EXPECT_EQ(boxAsks(), c.asks) << c.capacity << " with " << c.gold;
        // A question has to be answered and a notice closed; either way the box is gone before the
        // next row presses the button.
        if (c.asks)
            answer(false);
        else
            closeBox();
        EXPECT_TRUE(sent().empty()) << "nothing is sent before the player confirms";
    }
}

TEST_F(UpgradeCapacityWindowTest, ConfirmingSendsTheUpgradeAndWaitsForIt) {
    open();
    requestUpgrade();
    const std::vector<Packet> packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CG);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_UPGRADE_FREE_CHIPS_CAPACITY);
    EXPECT_EQ(packets[0].head.code, 0);
    // The request names neither the capacity nor the price: an empty body with code 0 is all that
    // is sent.
    EXPECT_EQ(packets[0].head.length, 0);
    EXPECT_TRUE(busy());
}

TEST_F(UpgradeCapacityWindowTest, TheReplyCodeIsReportedAndTheLabelsWaitForTheNextQuery) {
    // Four codes have a text of their own. The last row sends a code outside that group, which
    // must end the waiting as well.
    const struct {
        std::uint16_t code;
        const char* box;
    } cases[] = {
        {13, "uc_success"}, {14, "uc_failed"}, {15, "uc_gold_insufficient"}, {16, "uc_max_capacity"}, {17, ""},
    };
    open();
    for (const auto& c : cases) {
        requestUpgrade();
        fromServer(ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY, c.code);
        EXPECT_FALSE(busy()) << c.code;
        EXPECT_EQ(messageBox(), text(c.box)) << c.code;
        EXPECT_FALSE(boxAsks()) << c.code;
        closeBox();
        // Even after the success code the first row stays, because the new capacity arrives only
        // with the next query's reply.
        EXPECT_EQ(labels(), (Labels{"1", "888", "1888", "60"})) << c.code;
    }
}

TEST_F(UpgradeCapacityWindowTest, AnUnansweredUpgradeOnlyStopsWaitingAfterFiveSeconds) {
    open();
    requestUpgrade();
    // 4.9 and then 5.1 seconds in total, either side of the five-second limit. Running out of time
    // opens no message box.
    host.advance(4.9);
    EXPECT_TRUE(busy());
    host.advance(0.2);
    EXPECT_FALSE(busy());
    EXPECT_EQ(messageBox(), kNoBox);
}

TEST_F(UpgradeCapacityWindowTest, ClosingStopsWaitingAndFadesTheWindowOut) {
    open();
    requestUpgrade();
    tap("UpgradeCapacity/BtnClose");
    // Checked before settling: the waiting ends with the tap, while the window itself needs the
    // fade to disappear.
    EXPECT_FALSE(busy());
    settle();
    EXPECT_FALSE(UpgradeCapacityWindow::instance()->isVisible());
    // The backdrop around the window closes it too.
    UpgradeCapacityWindow::show();
    settle();
    host.tap({320, 20});
    settle();
    EXPECT_FALSE(UpgradeCapacityWindow::instance()->isVisible());
}

} // namespace
} // namespace welfare_test
