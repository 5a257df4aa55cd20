/*
 * Plays a customer of the shop window, from tabs and labels to chips bought with gold, gold bought
 * through billing, and receipts to be verified. A purchase test sets the player's gold on me where
 * it matters, calls open(), taps an item and answers the box. A chips purchase then goes out as a
 * packet; a gold purchase goes to FakeBilling, and its outcome comes back through
 * Utility::onJavaCallback before anything is sent. Loops reuse the same window, so a round has to
 * end its wait and close its box before the next.
 */
#include "ShopTestSupport.h"

#include "core/Config.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"

namespace shop_test {
namespace {

constexpr double kFrame = engine::HeadlessHost::kFrame;

std::string normalPicture(const engine::HeadlessHost& host, const char* path) {
    const auto* button = dynamic_cast<engine::ui::Button*>(host.find(path));
    return button ? button->getNormalPictureName() : "<missing>";
}

// ---- showing, tabs and pages ----

TEST_F(ShopTest, TheChipsTabComesFirstAndEachTabShowsItsPanelAlone) {
    open();
    EXPECT_TRUE(window()->isVisible());
    ASSERT_FALSE(host.audio().effects().empty());
    EXPECT_EQ(host.audio().effects().back().file, "Sound/sfx_ui_popup.mp3");
    // The steps run in order on one window: a null tap looks at the opening state, and btnBuyVIP
    // can be tapped because the step before it opened the VIP page. That button leads to the Gold
    // tab, so Gold and BtnGold are expected after it.
    const struct {
        const char* tap;
        const char* panel;
        const char* checked;
    } steps[] = {
        {nullptr, "Chips", "BtnChips"},   {"BtnGold", "Gold", "BtnGold"},    {"BtnVIP", "VIP", "BtnVIP"},
        {"btnBuyVIP", "Gold", "BtnGold"}, {"BtnChips", "Chips", "BtnChips"},
    };
    const struct {
        const char* panel;
        const char* button;
        const char* normal;
        const char* selected;
    } tabs[] = {
        {"Chips", "BtnChips", "GUI/Common/Title_L.png", "GUI/Common/Title_L_Select.png"},
        {"Gold", "BtnGold", "GUI/Common/Title_C.png", "GUI/Common/Title_C_Select.png"},
        {"VIP", "BtnVIP", "GUI/Common/Title_R.png", "GUI/Common/Title_R_Select.png"},
    };
    for (const auto& step : steps) {
        if (step.tap)
            tap(step.tap);
        const std::string name = step.tap ? step.tap : "start";
        // All three tabs are checked after each step, which proves that one panel is shown alone.
        // After btnBuyVIP only Gold is visible and BtnGold carries Title_C_Select, while the other
        // two have their plain pictures.
        for (const auto& tab : tabs) {
            const bool current = std::string(tab.panel) == step.panel;
            EXPECT_EQ(visible(std::string("Shop/") + tab.panel), current) << tab.panel << " after " << name;
            const bool checked = std::string(tab.button) == step.checked;
            EXPECT_EQ(normalPicture(host, tab.button), checked ? tab.selected : tab.normal)
                << tab.button << " after " << name;
        }
    }
}

TEST_F(ShopTest, TurningAPageMovesTheMarkerAndClosingScrollsBackAndFadesOut) {
    open();
    tap("BtnVIP");
    auto* pages = dynamic_cast<engine::ui::PageView*>(host.find("VIP/PageView"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPages().size(), static_cast<std::size_t>(ShopWindow::kVipPages));
    // Marker names count from 1 with two digits, page indices from 0: index 3 lights
    // Points/Point04, and page 10 is Points/Point10, without the extra zero.
    const auto marker = [this](int page) {
        const std::string name = (page < 10 ? "Points/Point0" : "Points/Point") + std::to_string(page);
        const auto* image = dynamic_cast<engine::ui::ImageView*>(host.find(name));
        return image ? image->getPictureName() : "<missing " + name + ">";
    };
    for (int page = 1; page <= 10; ++page)
        EXPECT_EQ(marker(page), page == 1 ? "GUI/VIP/Point_1.png" : "GUI/VIP/Point_2.png") << page;

    pages->scrollToPage(3);
    host.advance(0.5);
    for (int page = 1; page <= 10; ++page)
        EXPECT_EQ(marker(page), page == 4 ? "GUI/VIP/Point_1.png" : "GUI/VIP/Point_2.png") << page;

    tap("Close");
    host.advance(0.5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
    EXPECT_FALSE(window()->isVisible());
}

// ---- refreshing ----

TEST_F(ShopTest, TheLabelsShowThePlayerAndFollowAttributeUpdates) {
    // The cost is the limit less the experience, 100 - 40 = 60, and the bar is the share reached,
    // 40 percent. At level 3 with 2500 of 2500 nothing is left to pay. Level 10 has a limit of 0:
    // the bar is full rather than the result of a division by zero, and the next level stays 10.
    const struct {
        std::int32_t vipLevel;
        std::int32_t vipExp;
        const char* progress;
        const char* cost;
        const char* next;
        float bar;
    } cases[] = {
        {0, 40, "40/100", "60", "1", 40},
        {3, 2500, "2500/2500", "0", "4", 100},
        {9, 0, "0/1500000", "1500000", "10", 0},
        {10, 1234, "1234/0", "0", "10", 100},
    };
    me->chips = 1234567;
    me->gold = 6480;
    for (const auto& c : cases) {
        me->vipLevel = c.vipLevel;
        me->vipExp = c.vipExp;
        open();
        EXPECT_EQ(shown("vipCurrLevel"), std::to_string(c.vipLevel));
        EXPECT_EQ(shown("vipProgress"), c.progress) << c.vipLevel;
        EXPECT_EQ(shown("vipLevelUpCostGold"), c.cost) << c.vipLevel;
        EXPECT_EQ(shown("vipNextLevel"), c.next) << c.vipLevel;
        EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(host.find("vipBar"))->getPercent(), c.bar) << c.vipLevel;
    }
    EXPECT_EQ(shown("Info/LabelChip"), "1,234,567");
    EXPECT_EQ(shown("Info/LabelGold"), "6,480");

    // Sent with the window already open and without another open(): the label has to follow the
    // update by itself.
    msg_g2c_attr_update update;
    update.set_playerid(kMe);
    update.set_attr(gold);
    update.set_value(1000000);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    EXPECT_EQ(shown("Info/LabelGold"), "1,000,000");
}

// ---- chips for gold ----

TEST_F(ShopTest, GoldEqualToThePriceOffersThePurchaseAndLessRefusesWithoutSending) {
    // goldShort is how much is missing from the price: with a price of 60, 0 gives exactly 60 and
    // must be offered, 1 gives 59 and must be refused before any confirmation.
    const struct {
        int item;
        std::int32_t goldShort;
    } cases[] = {{1, 0}, {1, 1}, {6, 0}, {6, 1}};
    open();
    for (const auto& c : cases) {
        const std::int32_t price = Config::instance().itemPrice(c.item);
        me->gold = price - c.goldShort;
        const std::string item = "Chips/Item0" + std::to_string(c.item);
        tap(item);
        if (c.goldShort > 0) {
            EXPECT_EQ(messageBox(), text("shop_buy_item_gold_insufficient")) << item;
            answer(true);
            EXPECT_TRUE(sent().empty()) << item;
            continue;
        }
        EXPECT_EQ(messageBox(), text("shop_buy_confirm")) << item;
        answer(true);
        const auto packets = sent();
        ASSERT_EQ(packets.size(), 1u) << item;
        EXPECT_EQ(packets[0].head.id1, ID1_CG_SHOP);
        EXPECT_EQ(packets[0].head.id2, ID2_C2G_BUY);
        EXPECT_EQ(packets[0].as<msg_c2g_buy>().item_id(), c.item);
        EXPECT_EQ(packets[0].as<msg_c2g_buy>().count(), 1);
        EXPECT_FALSE(inputEnabled());
        EXPECT_TRUE(waiting());
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_BUY), 1u);
        fromServer(ID1_CG_SHOP, ID2_G2C_BUY, 40);
        answer(true);
    }
}

TEST_F(ShopTest, ADeclinedPurchaseSendsNothing) {
    me->gold = 100000;
    open();
    tap("Chips/Item02");
    answer(false);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(inputEnabled());
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_BUY), 0u);
}

TEST_F(ShopTest, EachBuyReplyShowsItsTextAndEndsTheWait) {
    const std::pair<std::uint16_t, const char*> replies[] = {
        {40, "shop_buy_success"},
        {41, "shop_buy_failed"},
        {42, "shop_buy_item_gold_insufficient"},
        {43, "shop_buy_item_not_exist"},
        {44, ""},
    };
    me->gold = 100000;
    open();
    // One window takes all five replies. Input, indicator and handler are checked after each,
    // since any of them left over would carry the old request into the next round.
    for (const auto& [code, key] : replies) {
        tap("Chips/Item03");
        answer(true);
        ASSERT_EQ(sent().size(), 1u);
        fromServer(ID1_CG_SHOP, ID2_G2C_BUY, code);
        EXPECT_EQ(messageBox(), text(key)) << code;
        EXPECT_TRUE(inputEnabled()) << code;
        EXPECT_FALSE(waiting()) << code;
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_BUY), 0u) << code;
        answer(true);
    }
}

TEST_F(ShopTest, FiveSecondsWithoutAReplyGiveTheInputBackWithoutAMessage) {
    me->gold = 100000;
    open();
    tap("Chips/Item01");
    answer(true);
    // The two advances add up to kBuyTimeout: three frames before the end input is still off, at
    // the end it is back. No box opens, unlike after a refusing reply.
    host.advance(ShopWindow::kBuyTimeout - 3 * kFrame);
    EXPECT_FALSE(inputEnabled());
    host.advance(3 * kFrame);
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(waiting());
    EXPECT_EQ(messageBox(), kNoBox);
}

// ---- gold through billing ----

TEST_F(ShopTest, EachGoldButtonBuysItsProductForThePlayer) {
    const std::pair<const char*, const char*> buttons[] = {
        {"Gold/BtnBuyMonthCard", "com.tarvolinqueste.lumora.monthcard25"},
        {"Gold/Item01", "com.tarvolinqueste.lumora.gold60"},
        {"Gold/Item02", "com.tarvolinqueste.lumora.gold300"},
        {"Gold/Item03", "com.tarvolinqueste.lumora.gold1280"},
        {"Gold/Item04", "com.tarvolinqueste.lumora.gold6480"},
    };
    open();
    tap("BtnGold");
    for (const auto& [button, product] : buttons) {
        tap(button);
        EXPECT_EQ(messageBox(), text("shop_buy_confirm")) << button;
        answer(true);
        ASSERT_EQ(billing.purchases.size(), 1u) << button;
        EXPECT_EQ(billing.purchases[0].productId, product);
        EXPECT_EQ(billing.purchases[0].payload, "77");
        EXPECT_TRUE(waiting()) << button;
        // A false result ends the wait for the next button. The list is cleared too, because
        // FakeBilling only appends and the size check expects one purchase per round.
        Utility::onJavaCallback("iabResult:false");
        billing.purchases.clear();
    }
    tap("Gold/Item01");
    answer(false);
    EXPECT_TRUE(billing.purchases.empty()) << "declined";
}

TEST_F(ShopTest, ABillingSuccessForwardsTheTokenAndAFailureOnlyHidesTheIndicator) {
    open();
    tap("BtnGold");
    tap("Gold/Item02");
    answer(true);
    Utility::onJavaCallback("iabResult:false");
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(messageBox(), kNoBox);

    tap("Gold/Item02");
    answer(true);
    // The token is the part between the colon and the comma; what follows the comma is not sent.
    // It travels in the productid field. The indicator goes at this point, before the server has
    // answered.
    Utility::onJavaCallback("iabResult:c2lnbmVk-token.c2ln,c2ln");
    EXPECT_FALSE(waiting());
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CG_SHOP);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_GOOGLE_IAB);
    EXPECT_EQ(packets[0].as<msg_c2g_google_iab>().productid(), "c2lnbmVk-token.c2ln");

    fromServer(ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB, 44);
    EXPECT_EQ(messageBox(), text("shop_recharge_success"));
}

TEST_F(ShopTest, BillingWaitsSixtySecondsAndAResultAfterTheSceneIsGoneIsStillForwarded) {
    open();
    tap("BtnGold");
    tap("Gold/Item01");
    answer(true);
    host.advance(ShopWindow::kBillingTimeout - 3 * kFrame);
    EXPECT_TRUE(waiting());
    host.advance(3 * kFrame);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(messageBox(), kNoBox);

    // Replaces the shop's scene after the wait has already timed out. The billing result must
    // still reach the server, so its path may depend on neither that scene nor the wait.
    host.run(engine::Scene::create());
    host.frame();
    Utility::onJavaCallback("iabResult:late-token,sig");
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].as<msg_c2g_google_iab>().productid(), "late-token");
}

// ---- receipts ----

class Receipts : public ShopTest {
protected:
    // Receipts are stored under their checksum: a list of entries in the order of recording, plus
    // one key per receipt with its text. The checksum members are computed from first and second,
    // so they must stay declared after them.
    const std::string first = "first-receipt";
    const std::string second = "second-receipt";
    const std::uint32_t firstCrc = Utility::checkSum(first);
    const std::uint32_t secondCrc = Utility::checkSum(second);

    // A list entry ends with a comma, also the last one; 7 and 9 give "receipt_7,receipt_9,". The
    // receipt's own key is the same name without the comma.
    static std::string entry(std::uint32_t crc) { return "receipt_" + std::to_string(crc) + ","; }
    static std::string list() { return settings().getStringForKey(ShopWindow::kReceiptListKey); }
    static std::string stored(std::uint32_t crc) {
        return settings().getStringForKey("receipt_" + std::to_string(crc));
    }
};

TEST_F(Receipts, TheListKeepsTheRecordingOrderAndRemovalLeavesTheOther) {
    ShopWindow::recordReceipt(first);
    ShopWindow::recordReceipt(second);
    EXPECT_EQ(list(), entry(firstCrc) + entry(secondCrc));
    EXPECT_EQ(stored(firstCrc), first);
    EXPECT_EQ(stored(secondCrc), second);

    ShopWindow::removeReceipt(firstCrc);
    EXPECT_EQ(list(), entry(secondCrc));
    EXPECT_EQ(stored(firstCrc), "");
    EXPECT_EQ(stored(secondCrc), second);
}

TEST_F(Receipts, RemovingSevenLeavesNineAndNoEntryThatMerelyEndsInSeven) {
    // The list is written by hand because these numbers are needed: "7," ends both receipt_7 and
    // receipt_17, so removal has to match a whole entry. A search for the number alone would cut
    // into 17.
    settings().setStringForKey(ShopWindow::kReceiptListKey, "receipt_7,receipt_17,receipt_9,");
    settings().setStringForKey("receipt_7", "seven");
    ShopWindow::removeReceipt(7);
    EXPECT_EQ(list(), "receipt_17,receipt_9,");
    EXPECT_EQ(stored(7), "");
}

TEST_F(Receipts, VerifyingSendsEachStoredReceiptWrappedWithItsChecksum) {
    ShopWindow::recordReceipt(first);
    ShopWindow::recordReceipt(second);
    // Removing and recording again moves first behind second. The packets follow the list, so the
    // second receipt's checksum is expected in the first packet.
    ShopWindow::removeReceipt(firstCrc);
    ShopWindow::recordReceipt(first);
    open();
    window()->verifyReceipt();
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_RECHARGE_VERIFY);
    EXPECT_EQ(packets[0].as<msg_c2g_recharge_receipt>().crc(), secondCrc);
    EXPECT_EQ(packets[0].as<msg_c2g_recharge_receipt>().receipt(), "{\"receipt-data\":\"second-receipt\"}");
    EXPECT_EQ(packets[1].as<msg_c2g_recharge_receipt>().crc(), firstCrc);
    EXPECT_FALSE(inputEnabled());
    EXPECT_TRUE(waiting());
}

TEST_F(Receipts, AVerifyReplyRemovesTheReceiptUnlessRefused) {
    // Only a 36 that carries the checksum removes a receipt. Without a body nothing says which one
    // was verified, so it is kept and no box opens, but the wait ends all the same.
    const struct {
        std::uint16_t code;
        bool withBody;
        const char* shows; // null: nothing
        bool removed;
    } replies[] = {
        {36, true, "shop_recharge_success", true},
        {37, false, "shop_recharge_failed", false},
        {36, false, nullptr, false},
    };
    open();
    for (const auto& reply : replies) {
        // The refused row leaves its entry behind; the list is emptied so that each row starts
        // with exactly one receipt.
        settings().setStringForKey(ShopWindow::kReceiptListKey, "");
        ShopWindow::recordReceipt(first);
        window()->verifyReceipt();
        ASSERT_EQ(sent().size(), 1u);
        msg_g2c_recharge_verify body;
        body.set_crc(firstCrc);
        fromServer(ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY, reply.code, reply.withBody ? &body : nullptr);
        const std::string what = std::to_string(reply.code) + (reply.withBody ? " with its crc" : " without a body");
        EXPECT_EQ(messageBox(), reply.shows ? text(reply.shows) : kNoBox) << what;
        EXPECT_EQ(list().empty(), reply.removed) << what;
        EXPECT_EQ(stored(firstCrc).empty(), reply.removed) << what;
        EXPECT_TRUE(inputEnabled()) << what;
        EXPECT_FALSE(waiting()) << what;
        if (reply.shows)
            answer(true);
    }
}

TEST_F(ShopTest, LeavingTheSceneRemovesEveryHandler) {
    me->gold = 100000;
    open();
    tap("Chips/Item01");
    answer(true);
    // Shows that a handler was there, so that the zero below means it was removed and not that
    // none was registered.
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_BUY), 1u);
    host.run(engine::Scene::create());
    host.frame();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_BUY), 0u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY), 0u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE), 0u);
}

} // namespace
} // namespace shop_test
