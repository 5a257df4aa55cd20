/*
 * Plays through giving and receiving gifts with taps and server messages in a headless scene. On
 * the giving side the tests open the shop for a target, select an item, tap a buy button and
 * compare the request sent with the message box shown. On the receiving side a server message
 * brings in a banner, and touching it opens the player's own profile at the gift tab. Both sides
 * read and change the same local player model, so chips, gold and room are set there before the
 * step that depends on them.
 */
#include "SocialTestSupport.h"

#include "common/ResultCodes.h"
#include "windows/GiftItemView.h"
#include "windows/GiftShopWindow.h"
#include "windows/ReceivedGiftWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"

namespace social_test {
namespace {

// Items of the shipped catalogue.
constexpr std::int32_t kRose = 1;        // 1,000 chips
constexpr std::int32_t kCocktail = 5;    // 20,000 chips
constexpr std::int32_t kDiamondRing = 8; // 50 gold

class GiftWindowsTest : public SocialTest {
protected:
    GiftShopWindow* shop() const { return GiftShopWindow::existing(); }

    void openShop(std::int32_t target) {
        GiftShopWindow::show(target, "Target");
        host.advance(0.3);
    }
    // Looks the item up by its id among the list's entries and gives null when none matches. The
    // list is used without a check, so the shop must have been opened first.
    GiftItemView* item(std::int32_t id) const {
        auto* list = engine::ui::Helper::seekWidgetByName<engine::ui::ListView>(shop(), "GiftList");
        for (const auto& each : list->getItems())
            if (auto* view = dynamic_cast<GiftItemView*>(each.get()); view && view->getItemId() == id)
                return view;
        return nullptr;
    }
    // A rose handed over by "Giver" (the other player) to `to`.
    static msg_g2c_give_gift_res roseFromGiver(std::int32_t to) {
        msg_g2c_give_gift_res gift;
        gift.set_frompid(kOther);
        gift.set_frompface(4);
        gift.set_frompnick("Giver");
        // Sex 2 together with face 4 is what makes the profile show female04.png for the giver.
        gift.set_frompsex(2);
        gift.set_giftid(kRose);
        gift.set_topid(to);
        return gift;
    }
    void select(std::int32_t id) {
        GiftItemView* view = item(id);
        // The assertion leaves only this helper, not the calling test, which goes on with nothing
        // selected.
        ASSERT_TRUE(view) << id;
        // Most items lie outside the list's clip until scrolled to, so the touch is handed over.
        view->onTouchItem(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    }
    // Lists the visible buy buttons in a fixed order and marks the disabled ones, so one
    // comparison covers both which buttons show and whether they can be pressed.
    std::vector<std::string> buyButtons() const {
        std::vector<std::string> names;
        for (const char* name : {"Btn_Buy", "Btn_BuyOne", "Btn_BuyAll"})
            if (visible(name))
                names.push_back(std::string(name) + (enabled(name) ? "" : "(off)"));
        return names;
    }
    // The local player in a room with the target and others, four players in all.
    void seatFourPlayers() {
        // The room id and the player table are both filled: the room makes the local player
        // seated, and the four entries are the head count by which the price for the table is
        // multiplied.
        me->roomId = 12;
        for (std::int32_t uid : {kMe, kOther, 5001, 5002})
            RoomTable::players()[uid] = PlayerInfo{};
    }
    // Holds the requests sent since the last call: a test that buys twice finds one request each
    // time, not two the second time.
    std::vector<msg_c2g_give_gift_req> gifts() {
        std::vector<msg_c2g_give_gift_req> requests;
        for (const Packet& packet : sent(ID1_CG, ID2_C2G_GIVE_GIFT_REQ))
            requests.push_back(packet.as<msg_c2g_give_gift_req>());
        return requests;
    }
};

TEST_F(GiftWindowsTest, OneReceiverOutsideARoomAndTheChoiceOfOneOrTheTableForASeatedPlayer) {
    const struct {
        const char* name;
        bool inRoom;
        std::int32_t target;
        std::vector<std::string> buttons;
    } cases[] = {
        {"lobby", false, kOther, {"Btn_Buy(off)"}},
        {"room, seated", true, kOther, {"Btn_BuyOne(off)", "Btn_BuyAll(off)"}},
        {"room, elsewhere", true, 999, {"Btn_Buy(off)"}},
    };
    // The seating carries over from one case to the next, so the lobby case has to come first. In
    // the last case the local player is still in the room, but 999 is not among the four seated
    // players, which leaves the single button.
    for (const auto& c : cases) {
        if (c.inRoom)
            seatFourPlayers();
        openShop(c.target);
        EXPECT_EQ(buyButtons(), c.buttons) << c.name;
        EXPECT_EQ(shown("GiftShop/LabelNickName"), "Target");
        EXPECT_EQ(shown("GiftShop/LabelChip"), "100K");
        tap("GiftShop/Btn_Close");
        host.advance(0.5);
    }
}

TEST_F(GiftWindowsTest, SelectingAnItemEnablesBuyingAndDeselectsTheOtherUntilTheShopCloses) {
    openShop(kOther);
    select(kRose);
    EXPECT_EQ(buyButtons(), (std::vector<std::string>{"Btn_Buy"}));
    select(kCocktail);
    EXPECT_FALSE(item(kRose)->isSelected());
    EXPECT_TRUE(item(kCocktail)->isSelected());
    // The picture is checked as well as the flag, because a deselected item must also get its
    // plain background back.
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName<engine::ui::ImageView>(item(kRose), "Gift")->getPictureName(),
              GiftItemView::kBackground);
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName<engine::ui::ImageView>(item(kCocktail), "Gift")->getPictureName(),
              GiftItemView::kBackgroundSelected);

    tap("GiftShop/Btn_Close");
    host.advance(0.5);
    openShop(kOther);
    // Zero stands for no selection. The closed shop must forget the cocktail, or reopening it for
    // someone else would start with buying enabled.
    EXPECT_EQ(shop()->getSelectedItem(), 0);
    EXPECT_FALSE(item(kCocktail)->isSelected());
    EXPECT_EQ(buyButtons(), (std::vector<std::string>{"Btn_Buy(off)"}));
}

TEST_F(GiftWindowsTest, AGoldItemShowsItsGoldPriceAndNeedsThatGold) {
    openShop(kOther);
    GiftItemView* ring = item(kDiamondRing);
    ASSERT_TRUE(ring);
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(ring, "Chip")->isVisible());
    EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(ring, "Gold")->isVisible());
    auto* goldLabel = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(
        engine::ui::Helper::seekWidgetByName(ring, "Gold"), "Label");
    EXPECT_EQ(goldLabel->getString(), "50");

    // One gold short of the price: the shop answers with a box and sends nothing to the server.
    me->gold = 49;
    select(kDiamondRing);
    tap("Btn_Buy");
    EXPECT_EQ(messageBox(), text("gift_buy_gold_insufficient"));
    EXPECT_TRUE(gifts().empty());
    closeMessageBox();

    // Exactly the price is enough. The ring is not selected again, so the selection has to survive
    // the refusal.
    me->gold = 50;
    tap("Btn_Buy");
    const auto requests = gifts();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].giftid(), static_cast<std::uint32_t>(kDiamondRing));
    EXPECT_EQ(requests[0].playerid(), static_cast<std::uint32_t>(kOther));
    // The shop stays covered while it waits for the answer. When none comes, the cover goes after
    // the timeout and no message box appears.
    EXPECT_NE(Loading::get(shop()), nullptr);
    host.advance(GiftShopWindow::kBuyTimeout + 0.5);
    EXPECT_EQ(Loading::get(shop()), nullptr);
    EXPECT_EQ(messageBox(), kNoBox);
}

TEST_F(GiftWindowsTest, GivingToATableOfFourChecksFourTimesThePrice) {
    seatFourPlayers();
    // 79,999 chips pay for one cocktail at 20,000 but not for four at 80,000, so the table
    // purchase is refused and the single one below goes through.
    me->chips = 4 * 20000 - 1;
    openShop(kOther);
    select(kCocktail);
    tap("Btn_BuyAll");
    EXPECT_EQ(messageBox(), text("gift_buy_chips_insufficient"));
    EXPECT_TRUE(gifts().empty());
    closeMessageBox();

    tap("Btn_BuyOne");
    auto requests = gifts();
    ASSERT_EQ(requests.size(), 1u);
    // The player id tells the two purchases apart: it is set for a single receiver and left out
    // for the whole table.
    EXPECT_TRUE(requests[0].has_playerid());
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftBought);
    EXPECT_EQ(messageBox(), text("gift_buy_success"));
    closeMessageBox();

    // The exact price for four passes. The cocktail is still selected after the first purchase, as
    // the gift id below confirms.
    me->chips = 4 * 20000;
    tap("Btn_BuyAll");
    requests = gifts();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].giftid(), static_cast<std::uint32_t>(kCocktail));
    EXPECT_FALSE(requests[0].has_playerid());
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftFailed);
    EXPECT_EQ(messageBox(), text("gift_buy_failed"));
}

TEST_F(GiftWindowsTest, AReceivedGiftSlidesInAndListsInTheOwnGiftTab) {
    // The same message also arrives for gifts to other players. This one must neither raise the
    // banner nor enter the local list, which is why that list holds a single gift after the second
    // message.
    msg_g2c_give_gift_res gift = roseFromGiver(999);
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftHandedOver, &gift);
    EXPECT_EQ(ReceivedGiftWindow::existing(), nullptr) << "a gift for someone else";

    gift.set_topid(kMe);
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftHandedOver, &gift);
    ReceivedGiftWindow* banner = ReceivedGiftWindow::existing();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    ASSERT_EQ(me->gifts.size(), 1u);
    const float top = engine::Director::getInstance().getVisibleSize().height;
    const float height = banner->getPicture()->getContentSize().height;
    // The picture starts at the top edge of the screen and comes to rest lower by its own height
    // once the slide is over.
    EXPECT_FLOAT_EQ(banner->getPicture()->getPosition().y, top);
    host.advance(1.5);
    EXPECT_FLOAT_EQ(banner->getPicture()->getPosition().y, top - height);
    host.tap(engine::HeadlessHost::centreOf(*banner->getPicture()));
    host.advance(0.3);
    EXPECT_TRUE(visible("UserInfoViewGift"));
    EXPECT_FALSE(visible("NoGifts"));
    EXPECT_FALSE(visible("UserInfoViewInfo"));
    EXPECT_EQ(shown("Giver/NickName"), "Giver");
    EXPECT_EQ(picture("Giver/Face"), "GUI/Face/female04.png");

    // A second gift while the tab is open joins the list at once.
    gift.set_frompnick("Second");
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftHandedOver, &gift);
    auto* list = engine::ui::Helper::seekWidgetByName<engine::ui::ListView>(host.find("UserInfoViewGift"), "GiftList");
    // The newest gift comes first, so the second giver stands at index 0 and the rose from before
    // moves down.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName<engine::ui::Text>(list->getItem(0), "NickName")->getString(),
              "Second");
}

// The profile opens beneath the banner, whose resting place lies over the profile's close
// button: the banner must not stay to take the touches meant for the profile or the screen.
TEST_F(GiftWindowsTest, ATouchedBannerGoesAtOnceSoThatTheProfileClosesAndTheScreenHearsTheNextTouch) {
    auto behind = engine::ui::Button::create("GUI/Lobby/Friend.png");
    behind->setName("Behind");
    behind->setPosition({126, 56});
    int touched = 0;
    behind->addTouchEventListener([&touched](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
        // Adds one when a touch ends and zero for its other phases, so a complete tap counts once.
        touched += type == engine::ui::Widget::TouchEventType::ENDED;
    });
    scene->addChild(behind);
    const msg_g2c_give_gift_res gift = roseFromGiver(kMe);
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftHandedOver, &gift);
    host.advance(1.5);

    tap("ReceivedGift");
    // Checked before any frame passes: the banner has to vanish in the touch itself, not at the
    // end of an animation.
    EXPECT_FALSE(visible("ReceivedGift"));
    host.advance(0.3);
    ASSERT_TRUE(visible("UserInfoViewGift"));
    tap("UserInfo/BtnClose");
    host.advance(0.3);
    EXPECT_FALSE(visible("UserInfo"));
    tap("Behind");
    EXPECT_EQ(touched, 1);

    // The next gift slides in as the first did.
    fromServer(ID1_CG, ID2_G2C_GIVE_GIFT_RES, common::code::kGiftHandedOver, &gift);
    host.advance(1.5);
    const float top = engine::Director::getInstance().getVisibleSize().height;
    const engine::ui::ImageView* picture = ReceivedGiftWindow::existing()->getPicture();
    EXPECT_TRUE(visible("ReceivedGift"));
    EXPECT_FLOAT_EQ(picture->getPosition().y, top - picture->getContentSize().height);
}

} // namespace
} // namespace social_test
