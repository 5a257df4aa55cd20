/*
 * Checks one seat view on a headless host: its panels and share modes, the countdown, the chips,
 * the experience bar, and the gift and level-up effects. A test picks a display, feeds the view
 * data or starts a timer, then reads the result from named child widgets or from children found by
 * tag. The display comes first because it decides where later data goes; an empty seat ignores
 * join data, chips and gifts. Tests move time themselves with host.frame() and host.advance(), so
 * timing checks allow a few frames of slack.
 */
#include "RoomTestSupport.h"

#include "core/Utility.h"

#include "engine/ui/Widget.h"

namespace room_test {
namespace {

constexpr double kFrame = engine::HeadlessHost::kFrame;

// The constructor runs the scene before adding the view, so the view joins a live scene and is
// ready when a test body starts.
class PlayerViewTest : public ClientTest {
protected:
    PlayerViewTest() {
        host.run(scene);
        view = PlayerView::create();
        scene->addChild(view);
    }

    // The gift effects on the view; one at most.
    std::vector<engine::Node*> giftEffects() const {
        // Collects every match, while getChildByTag() returns a single node: a replaced gift left
        // behind as a second child shows up only here.
        std::vector<engine::Node*> found;
        for (const auto& child : view->getChildren())
            if (child->getTag() == PlayerView::kGiftTag)
                found.push_back(child.get());
        return found;
    }
    engine::Node* giftEffect() const { return view->getChildByTag(PlayerView::kGiftTag); }
    engine::Node* levelUpEffect() const { return view->getChildByTag(PlayerView::kLevelUpTag); }

    std::vector<bool> panels() const {
        return {visible(view.get(), "Empty"), visible(view.get(), "Self"), visible(view.get(), "Others"),
                visible(view.get(), "Share")};
    }
    std::vector<bool> shareModes() const {
        return {visible(view.get(), "Share/Name"), visible(view.get(), "Share/Reward"),
                visible(view.get(), "Share/Timer")};
    }
    // The panel has to be chosen before the data: setData() on an empty seat is ignored and the
    // join would be lost.
    void showOther(const msg_g2c_room_player_join& join) {
        view->showOthers();
        view->setData(join);
    }

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<PlayerView> view;
};

TEST_F(PlayerViewTest, TheLayoutGivesTheViewItsSizeAndTheChipIconStartsHidden) {
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getContentSize(), engine::Size(140, 190));
    EXPECT_FALSE(visible(view.get(), "Others/IconChip"));
    EXPECT_EQ(view->getTimer(), 0);
}

TEST_F(PlayerViewTest, EachDisplayShowsItsPanels) {
    const struct {
        const char* name;
        void (*show)(PlayerView&);
        std::vector<bool> panels; // Empty, Self, Others, Share
    } cases[] = {
        {"empty", [](PlayerView& v) { v.showEmpty(); }, {true, false, false, false}},
        {"self", [](PlayerView& v) { v.showSelf(true); }, {false, true, false, true}},
        {"others", [](PlayerView& v) { v.showOthers(); }, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        c.show(*view);
        EXPECT_EQ(panels(), c.panels) << c.name;
    }
    view->showEmpty();
    view->showShare();
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(PlayerViewTest, TheOwnSeatShowsThePlayerModel) {
    // No join data is passed: uid, name, face and experience come from the player model the base
    // fixture prepared. The argument decides whether the chip count and its backing are shown.
    view->showSelf(false);
    EXPECT_EQ(view->getOwnerUid(), kOwnUid);
    EXPECT_EQ(text(view.get(), "Name/Label"), "Me");
    EXPECT_EQ(widget<engine::ui::ImageView>(view.get(), "Self/Face")->getPictureName(), Utility::facePath(1, 3));
    EXPECT_FLOAT_EQ(percent(view.get(), "Self/ExpBar"), expPercent(4, 10));
    EXPECT_FALSE(visible(view.get(), "Self/chip_back"));
    EXPECT_FALSE(visible(view.get(), "Self/chip_value"));
    EXPECT_EQ(shareModes(), (std::vector<bool>{true, false, false}));

    view->showSelf(true);
    EXPECT_TRUE(visible(view.get(), "Self/chip_back"));
    EXPECT_EQ(text(view.get(), "Self/chip_value"), Utility::forShort(12345));
}

TEST_F(PlayerViewTest, TheOwnSeatShowsTheLastGiftStillRunning) {
    msg_g2c_give_gift_res gift;
    gift.set_frompid(9);
    gift.set_frompface(1);
    gift.set_frompnick("Nine");
    gift.set_frompsex(1);
    gift.set_giftid(kPictureGift);
    gift.set_topid(kOwnUid);
    // The gift must be in the player model before showSelf(), the call that picks it up for the
    // view.
    me->addGift(gift);
    view->showSelf(false);
    ASSERT_TRUE(giftEffect());
    EXPECT_TRUE(shows(giftEffect(), "GUI/Gifts/Gift01.png"));
}

TEST_F(PlayerViewTest, JoinDataFillsTheShownPanelAndAnEmptySeatIgnoresIt) {
    auto join = joinMessage(42, 1, 1500000, 3, 40);
    view->showEmpty();
    view->setData(join);
    EXPECT_EQ(view->getOwnerUid(), 0);
    EXPECT_EQ(text(view.get(), "Name/Label"), "");

    showOther(join);
    EXPECT_EQ(view->getOwnerUid(), 42);
    EXPECT_EQ(text(view.get(), "Others/LabelChips"), Utility::forShort(1500000));
    EXPECT_EQ(text(view.get(), "Name/Label"), "Player42");
    EXPECT_EQ(widget<engine::ui::ImageView>(view.get(), "Others/Face")->getPictureName(), Utility::facePath(2, 5));
    EXPECT_FLOAT_EQ(percent(view.get(), "Others/ExpBar"), expPercent(3, 40));
    EXPECT_TRUE(visible(view.get(), "Others/Gift"));
    EXPECT_FALSE(giftEffect());

    view->showSelf(true);
    view->setData(joinMessage(kOwnUid, 0, 777, 4, 10));
    EXPECT_EQ(text(view.get(), "Self/chip_value"), Utility::forShort(777));
    EXPECT_EQ(text(view.get(), "Name/Label"), "Player500");
}

TEST_F(PlayerViewTest, AJoinWithACurrentGiftShowsItForTheTimeLeft) {
    auto join = joinMessage(42, 1);
    // The time left sets the end of the gift, as gifttime is 0 and the gift still goes. With 2 s
    // left it is expected gone after 3 s, one second more than its time.
    join.set_giftlefttime(2);
    auto* info = join.mutable_giftinfo();
    info->set_itemid(kPictureGift);
    info->set_gifttime(0);
    info->set_playerid(9);
    info->set_playername("Nine");
    info->set_playericonid(1);
    info->set_playersex(1);
    showOther(join);
    ASSERT_TRUE(giftEffect());
    EXPECT_FALSE(visible(view.get(), "Others/Gift"));
    host.advance(2 + 1 + 2 * kFrame);
    EXPECT_FALSE(giftEffect());
    EXPECT_TRUE(visible(view.get(), "Others/Gift"));
}

TEST_F(PlayerViewTest, ShareModes) {
    view->showEmpty();
    view->showShareName();
    EXPECT_FALSE(visible(view.get(), "Share")) << "an empty seat has no name";
    view->showOthers();
    view->showShareReward();
    EXPECT_EQ(shareModes(), (std::vector<bool>{false, true, false}));
    view->showShareName();
    EXPECT_EQ(shareModes(), (std::vector<bool>{true, false, false}));
    view->showShareTimer(5, nullptr);
    EXPECT_EQ(shareModes(), (std::vector<bool>{false, false, true}));
}

TEST_F(PlayerViewTest, TheSeatTimerRunsOutOnceAndItsBarFalls) {
    view->showOthers();
    int fired = 0;
    view->showShareTimer(1.0f, [&] { ++fired; });
    EXPECT_FLOAT_EQ(percent(view.get(), "Timer_ProgressBar"), 100);
    host.frame();
    EXPECT_FLOAT_EQ(view->getTimer(), 1.0f) << "the first frame only starts the count";
    // The bar shows the time left in percent, so half of a 1 s timer is 50; the tolerance of 4
    // points equals 0.04 s.
    host.advance(0.5);
    EXPECT_NEAR(view->getTimer(), 0.5f, 2 * kFrame);
    EXPECT_NEAR(percent(view.get(), "Timer_ProgressBar"), 50, 4);
    EXPECT_EQ(fired, 0);
    // 0.5 s and 0.6 s make 1.1 s, just past the end of the 1 s timer.
    host.advance(0.6);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(view->getTimer(), 0);
    EXPECT_FLOAT_EQ(percent(view.get(), "Timer_ProgressBar"), 0);
    host.advance(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerViewTest, AZeroSecondTimerFiresOnTheFirstFrame) {
    view->showOthers();
    int fired = 0;
    view->showShareTimer(0, [&] { ++fired; });
    // Even a timer of 0 waits for a frame: the callback must not run inside showShareTimer(),
    // while the caller is still busy.
    EXPECT_EQ(fired, 0);
    host.frame();
    EXPECT_EQ(fired, 1);
    host.advance(0.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerViewTest, TheNameModeAndAnEmptySeatStopTheTimerWithoutItsCallback) {
    int fired = 0;
    view->showEmpty();
    view->showShareTimer(0, [&] { ++fired; });
    EXPECT_FALSE(visible(view.get(), "Share/Timer"));

    view->showSelf(false);
    view->showShareTimer(0.5f, [&] { ++fired; });
    host.advance(0.2);
    // Both ways of stopping come with about 0.3 s left on a 0.5 s timer. The final advance of 1 s
    // is longer, so a timer still alive would raise the count.
    view->showShareName();
    EXPECT_EQ(view->getTimer(), 0);
    view->showShareTimer(0.5f, [&] { ++fired; });
    host.advance(0.2);
    view->showEmpty();
    host.advance(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(PlayerViewTest, ACallbackMayStartTheNextTimer) {
    view->showOthers();
    int fired = 0;
    // A std::function, because an auto lambda can't name itself. It captures `next` by reference,
    // so `next` must outlive the timers.
    std::function<void()> next = [&] {
        if (++fired < 3)
            view->showShareTimer(0.2f, next);
    };
    view->showShareTimer(0.2f, next);
    // Three timers of 0.2 s need 0.6 s and a few starting frames, well inside 1.5 s. A view that
    // cleared its timer after the callback would lose the new one and stop at 1.
    host.advance(1.5);
    EXPECT_EQ(fired, 3);
}

TEST_F(PlayerViewTest, ChipsGoToTheShownPanel) {
    view->showEmpty();
    view->updateChips(10);
    EXPECT_EQ(text(view.get(), "Others/LabelChips"), "0");
    EXPECT_EQ(text(view.get(), "Self/chip_value"), "0");
    view->showOthers();
    // More than 32 bits can hold: cut to 32 bits, the amount would become 705032704.
    view->updateChips(5000000000LL);
    EXPECT_EQ(text(view.get(), "Others/LabelChips"), Utility::forShort(5000000000LL));
    view->showSelf(true);
    view->updateChips(123456789LL);
    EXPECT_EQ(text(view.get(), "Self/chip_value"), Utility::forShort(123456789LL));
}

TEST_F(PlayerViewTest, TheChipColourIconShowsOnlyColoursOneToTenOnAnotherPlayersSeat) {
    // Colours 0 and 11 lie just outside the range, 1 and 10 are its ends. Colour 3 is valid but
    // goes to the own seat, so in that row it is the seat that keeps the icon hidden.
    const struct {
        bool others;
        int color;
        const char* picture; // null: stays hidden
    } cases[] = {
        {true, 0, nullptr},
        {true, 11, nullptr},
        {false, 3, nullptr},
        {true, 1, "GUI/Room/Chip_1.png"},
        {true, 10, "GUI/Room/Chip_10.png"},
    };
    for (const auto& c : cases) {
        // A new view per row, so that an icon shown by one row can't decide the result of the
        // next.
        view = PlayerView::create();
        scene->addChild(view);
        c.others ? view->showOthers() : view->showSelf(false);
        view->setChipColor(c.color);
        auto* icon = widget<engine::ui::ImageView>(view.get(), "Others/IconChip");
        EXPECT_EQ(icon->isVisible(), c.picture != nullptr) << c.color;
        if (c.picture) {
            EXPECT_EQ(icon->getPictureName(), c.picture);
        }
    }
}

TEST_F(PlayerViewTest, ExperienceBarsShowAtLeastFivePercent) {
    view->showOthers();
    // Experience 0 would be an empty bar; the view raises it to 5 percent. The last argument is
    // the level-up flag.
    view->updateExp(3, 0, false);
    EXPECT_FLOAT_EQ(percent(view.get(), "Others/ExpBar"), 5);
    view->showSelf(false);
    view->updateExp(4, 0, false);
    EXPECT_FLOAT_EQ(percent(view.get(), "Self/ExpBar"), 5);
    EXPECT_FALSE(levelUpEffect());
}

TEST_F(PlayerViewTest, TheLevelUpEffectLoadsOnceAndShowsForASecondAtTheEndOfTheBar) {
    view->showOthers();
    view->updateExp(5, 0, true);
    EXPECT_FALSE(levelUpEffect()) << "only the own seat celebrates";

    view->showSelf(false);
    view->updateExp(5, 0, true);
    // This pointer is used to the end of the test: the effect is hidden after its second, not
    // removed, and the next level-up must show the same node.
    auto* effect = dynamic_cast<engine::ui::Widget*>(levelUpEffect());
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(effect->getLocalZOrder(), PlayerView::kLevelUpZ);
    ASSERT_TRUE(effect->getLayoutAnimation("Animation0"));
    EXPECT_TRUE(effect->getLayoutAnimation("Animation0")->isPlaying());
    EXPECT_TRUE(effect->getLayoutAnimation("Animation1")->isPlaying());
    auto* bar = widget<engine::ui::LoadingBar>(view.get(), "Self/ExpBar");
    auto* marker = widget<engine::Node>(view.get(), "Self/levelUp_pos");
    // The effect stands at the tip of the bar: experience 0 is drawn as 5 percent, so on a bar 200
    // wide it is 10 right of the marker.
    EXPECT_FLOAT_EQ(effect->getPositionX(), marker->getPositionX() + bar->getContentSize().width * 5 / 100);
    EXPECT_FLOAT_EQ(effect->getPositionY(), marker->getPositionY());

    host.advance(1.0 + 2 * kFrame);
    EXPECT_FALSE(effect->isVisible());
    EXPECT_FALSE(effect->getLayoutAnimation("Animation0")->isPlaying());

    view->updateExp(6, 0, true);
    EXPECT_EQ(levelUpEffect(), effect) << "loaded once per view";
    EXPECT_TRUE(effect->isVisible());
    // The lookup by tag returns one node, so the children are counted to rule out a second effect.
    int levelUps = 0;
    for (const auto& child : view->getChildren())
        levelUps += child->getTag() == PlayerView::kLevelUpTag;
    EXPECT_EQ(levelUps, 1);
}

TEST_F(PlayerViewTest, AGiftFadesInAndGoesAfterItsTime) {
    const struct {
        const char* name;
        // kGiftFullTime asks for the catalogue's time, 3 s for this gift, and 0 means that the
        // gift stays. A timed gift is expected gone one second after its time.
        unsigned seconds;
        double gone; // 0: stays
    } cases[] = {
        {"the catalogue's time", PlayerView::kGiftFullTime, 3 + 1},
        {"the time given", 2, 2 + 1},
        {"for good", 0, 0},
    };
    for (const auto& c : cases) {
        view->showOthers();
        view->updateGift(kPictureGift, c.seconds);
        engine::Node* effect = giftEffect();
        ASSERT_TRUE(effect) << c.name;
        EXPECT_EQ(effect->getLocalZOrder(), PlayerView::kGiftZ);
        EXPECT_EQ(effect->getOpacity(), 0) << c.name;
        EXPECT_FALSE(visible(view.get(), "Others/Gift"));
        host.advance(1.0 + 2 * kFrame);
        EXPECT_EQ(effect->getOpacity(), 255) << c.name;
        if (c.gone == 0) {
            host.advance(100);
            EXPECT_EQ(giftEffect(), effect) << c.name;
        } else {
            // Checks the end from both sides. With gone = 3 the clock goes from 1 s + 2 frames to
            // 3 s - 2 frames, where the gift is still there, then to 3 s + 4 frames, where it is
            // not. After that `effect` may be destroyed, so only the tag is looked up.
            host.advance(c.gone - 1.0 - 4 * kFrame);
            EXPECT_EQ(giftEffect(), effect) << c.name;
            host.advance(6 * kFrame);
            EXPECT_FALSE(giftEffect()) << c.name;
            EXPECT_TRUE(visible(view.get(), "Others/Gift")) << c.name;
        }
        // Emptying the seat removes a gift whatever its time; this is what ends the lasting one,
        // while the timed ones are already gone.
        view->showEmpty();
        EXPECT_FALSE(giftEffect()) << c.name;
    }
}

TEST_F(PlayerViewTest, ANewGiftReplacesTheShownOne) {
    view->showOthers();
    // A time of 0 makes the gifts stay, so it is the next gift and not a timeout that removes the
    // one before.
    view->updateGift(kPictureGift, 0);
    view->updateGift(kLayoutGift, 0);
    ASSERT_EQ(giftEffects().size(), 1u);
    auto* layout = dynamic_cast<engine::ui::Widget*>(giftEffect());
    ASSERT_TRUE(layout) << "a gift named .json is a layout";
    EXPECT_TRUE(layout->getLayoutAnimation("Animation0")->isPlaying());
    view->updateGift(kLastingGift, 0);
    ASSERT_EQ(giftEffects().size(), 1u);
    EXPECT_TRUE(shows(giftEffect(), "GUI/Gifts/Gift06.png"));
}

TEST_F(PlayerViewTest, AGiftMissingFromTheCatalogueHidesTheGiftSpotOnly) {
    view->showOthers();
    view->updateGift(kPictureGift, 0);
    view->updateGift(kMissingGift, 0);
    EXPECT_FALSE(visible(view.get(), "Others/Gift"));
    EXPECT_TRUE(giftEffect()) << "the shown gift stays";

    view->showEmpty();
    view->updateGift(kPictureGift, 0);
    EXPECT_FALSE(giftEffect());
}

TEST_F(PlayerViewTest, GiftsSitOnTheGiftSpotOrBesideTheOwnSeat) {
    // Compares in world space, because the effect and its marker may have different parents. The
    // node passed in must have a parent.
    auto placeOf = [](engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    view->showOthers();
    view->updateGift(kPictureGift, 0);
    EXPECT_EQ(placeOf(giftEffect()), placeOf(widget<engine::Node>(view.get(), "Others/Gift")));

    view->showSelf(false);
    view->updateGift(kPictureGift, 0);
    EXPECT_EQ(placeOf(giftEffect()), placeOf(widget<engine::Node>(view.get(), "pos_othergift")));

    // A layout's position is its corner, not its centre, so half its size is added before
    // comparing. For a layout of 100 x 60 the position is the marker's minus 50 in x and 30 in y.
    view->updateGift(kLayoutGift, 0);
    const engine::Size size = giftEffect()->getContentSize();
    EXPECT_EQ(placeOf(giftEffect()) + engine::Vec2(size.width / 2, size.height / 2),
              placeOf(widget<engine::Node>(view.get(), "pos_othergift")));
}

TEST_F(PlayerViewTest, MarkersGiveWorldPositions) {
    // Off the origin, because at (0, 0) local and world positions are the same and a missing
    // conversion would go unnoticed.
    view->setPosition({200, 300});
    const engine::Vec2 face = widget<engine::Node>(view.get(), "pos_selfface")->getPosition();
    const engine::Vec2 chip = widget<engine::Node>(view.get(), "pos_otherchip")->getPosition();
    EXPECT_EQ(view->getSelfFacePos(), engine::Vec2(200, 300) + face);
    EXPECT_EQ(view->getOtherChipPos(), engine::Vec2(200, 300) + chip);
}

} // namespace
} // namespace room_test
