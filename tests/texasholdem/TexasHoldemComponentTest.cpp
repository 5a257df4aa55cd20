/*
 * Checks the Hold'em widgets apart from any room: the raise slider, the row of pots, the cards and
 * the operation buttons. The fixture runs an empty scene on a headless host; a test places a
 * widget in it, sends touches or advances the manual clock, and reads the widget's own state and
 * child nodes. Touches are given in world coordinates, so points on a widget are converted first.
 * The slider's rounding is a static function and is tested without a scene.
 */
#include "games/texasholdem/TexasHoldemComponent.h"
#include "ClientResources.h"
#include "core/Poker.h"
#include "core/Strings.h"
#include "core/Utility.h"

#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Component = TexasHoldemComponent;
using Slider = Component::RaiseSlider;
using Pots = Component::Pots;
using Card = Component::PokerCard;
using Button = Component::OperationButton;
using Amounts = std::vector<std::int64_t>;

constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
// Added to an animation's length when time is advanced, so that the last frame falls past the end
// and not just before it.
constexpr double kFrame = engine::HeadlessHost::kFrame;

// A running scene on the manual clock with the shipped resources; widgets under test sit in it.
class HoldemWidgetTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the scene already exists when the host starts
    // it.
    HoldemWidgetTest() { host.run(scene); }

    // Returns a plain pointer: the scene holds the node from addChild on, so the pointer is good
    // for as long as the node stays in the scene. The one frame lets the running scene take the
    // widget in before a test touches it.
    template <class T>
    T* place(const engine::RefPtr<T>& node, engine::Vec2 at = {320, 480}) {
        node->setPosition(at);
        scene->addChild(node);
        host.frame();
        return node.get();
    }
    static std::string picture(const engine::Sprite* sprite) { return sprite->getPictureName(); }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // resources and the scene and outlives both.
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

// The percentage picks a point between the ends, and the steps are multiples of the stride counted
// from zero, not from the minimum. Between 30 and 95 with a stride of 20 the steps are 40, 60 and
// 80, plus the two ends. An inverted range or a percentage outside 0 to 100 gives -1.
TEST(HoldemRaiseSliderValue, PicksTheNearerStrideMultipleWithTheEndsAlwaysReachable) {
    const struct {
        std::int64_t min, max, stride;
        float percent;
        std::int64_t value;
    } cases[] = {
        {0, 100, 1, 50, 50},
        {25, 1000, 10, 0, 25}, // the lower step 20 is below the minimum
        {25, 1000, 10, 100, 1000},
        {30, 95, 20, (90.0f - 30) / 65 * 100, 95}, // 80 or 95: 10 above 80 is more than half of 15
        {30, 95, 20, (86.0f - 30) / 65 * 100, 80},
        {0, 100, 10, 15, 10}, // a tie goes to the lower step
        {0, 100, 10, 15.5f, 20},
        {30, 500, 10, 0, 30},
        {30, 500, 10, 50, 260},
        {500, 500, 10, 40, 500},
        {0, 100, 0, 37, 37}, // no stride: every amount is a step
        {10, 5, 1, 50, -1},
        {0, 100, 1, -0.5f, -1},
        {0, 100, 1, 100.5f, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slider::syncCurrentValue(c.min, c.max, c.stride, c.percent), c.value)
            << c.min << ".." << c.max << " by " << c.stride << " at " << c.percent << "%";
}

TEST_F(HoldemWidgetTest, TheSliderIsDraggedByItsBallAndSnapsToTheChosenAmount) {
    // An inverted range yields no slider from create, whereas the setter further down keeps the
    // old range.
    EXPECT_FALSE(Slider::create(10, 5, 1));
    Slider* slider = place(Slider::create());
    slider->setMinValueAndMaxValue(30, 500);
    slider->setStride(10);
    slider->reset();
    EXPECT_EQ(slider->getMinLabel()->getString(), "30");
    EXPECT_EQ(slider->getMaxLabel()->getString(), "500");
    EXPECT_EQ(slider->getValueLabel()->getString(), "30");
    EXPECT_FALSE(slider->getAllInLabel()->isVisible());
    slider->setMinValueAndMaxValue(600, 500);
    EXPECT_EQ(slider->getMinValue(), 30) << "an inverted range is refused";

    const engine::Vec2 ball = slider->convertToWorldSpace(slider->getBall()->getPosition());
    // The touch lands 4 above the ball's centre, and the later points include the same 4. The ball
    // keeps its distance to the finger, so moving by half the track gives exactly the half-way
    // amount.
    host.touchBegan(ball + engine::Vec2(0, 4));
    EXPECT_TRUE(slider->isDragging());
    host.touchMoved(ball + engine::Vec2(0, 4 + Slider::kTrack / 2));
    // Half-way from 30 to 500 is 265, a tie between 260 and 270 that goes to the lower step.
    EXPECT_EQ(slider->getCurrentValue(), 260);
    EXPECT_EQ(slider->getValueLabel()->getString(), "260");
    EXPECT_FLOAT_EQ(slider->getArrow()->getPositionY(), slider->getBall()->getPositionY());
    host.touchMoved(ball + engine::Vec2(0, 1000));
    EXPECT_FLOAT_EQ(slider->getBall()->getPositionY(), Slider::kTop) << "held at the top of the track";
    EXPECT_EQ(slider->getCurrentValue(), 500);
    EXPECT_TRUE(slider->getAllInLabel()->isVisible());
    // At 0.3 of the track the amount is 30 + 0.3 x 470 = 171, and the nearest step is 170. On
    // release the ball moves to the place of 170 itself, 140/470 of the way up, so it agrees with
    // the amount shown.
    host.touchEnded(ball + engine::Vec2(0, 4 + Slider::kTrack * 0.3f));
    EXPECT_FALSE(slider->isDragging());
    const std::int64_t chosen = slider->getCurrentValue();
    EXPECT_EQ(chosen, 170);
    EXPECT_NEAR(slider->getBall()->getPositionY(), (170.0f - 30) / 470 * Slider::kTrack + Slider::kBottom, 0.01);
    EXPECT_FALSE(slider->getAllInLabel()->isVisible());

    // A touch on the track off the ball is taken but moves nothing.
    host.touchBegan(slider->convertToWorldSpace({Slider::kBallX, 100}));
    host.touchMoved(slider->convertToWorldSpace({Slider::kBallX, 50}));
    host.touchEnded(slider->convertToWorldSpace({Slider::kBallX, 50}));
    EXPECT_EQ(slider->getCurrentValue(), chosen);

    slider->setVisible(false);
    host.touchBegan(ball);
    EXPECT_FALSE(slider->isDragging()) << "a hidden slider takes no touch";
    host.touchEnded(ball);
}

// With equal ends there is no span to place the ball on, so it stands at the top, the all-in end,
// and the lower label stays empty. A drag would have no other amount to choose.
TEST_F(HoldemWidgetTest, ASliderOfOneAmountShowsItAtTheTopAndCannotBeDragged) {
    Slider* slider = place(Slider::create(500, 500, 10));
    EXPECT_EQ(slider->getMinLabel()->getString(), "");
    EXPECT_EQ(slider->getValueLabel()->getString(), "500");
    EXPECT_FLOAT_EQ(slider->getBall()->getPositionY(), Slider::kTop);
    EXPECT_FLOAT_EQ(slider->getArrow()->getPositionY(), Slider::kTop);
    EXPECT_TRUE(slider->getAllInLabel()->isVisible());
    EXPECT_EQ(slider->getAllInLabel()->getString(), Strings::instance().val("th_all_in"));
    const engine::Vec2 ball = slider->convertToWorldSpace(slider->getBall()->getPosition());
    host.touchBegan(ball);
    EXPECT_FALSE(slider->isDragging());
    host.touchMoved(ball - engine::Vec2(0, 100));
    host.touchEnded(ball - engine::Vec2(0, 100));
    EXPECT_EQ(slider->getCurrentValue(), 500);
}

TEST_F(HoldemWidgetTest, ASliderOffTheSceneListensNoMore) {
    Slider* slider = place(Slider::create(0, 100, 1));
    // Removing the slider drops the scene's hold on it, so this reference keeps it alive for the
    // checks that follow.
    engine::RefPtr<Slider> kept(slider);
    const engine::Vec2 ball = slider->convertToWorldSpace(slider->getBall()->getPosition());
    slider->removeFromParent();
    host.touchBegan(ball);
    EXPECT_FALSE(slider->isDragging());
    host.touchEnded(ball);
}

TEST_F(HoldemWidgetTest, NewPotsFadeInWhileTheOthersSlideIntoTheRow) {
    Pots* pots = place(Pots::create());
    for (int i = 0; i < Pots::kMaxPots; ++i) {
        EXPECT_EQ(pots->getDisplay(i)->getOpacity(), 0) << i;
        EXPECT_EQ(pots->getDisplay(i)->getPosition(), Pots::_bornPos[i]) << i;
    }
    // Pots of zero or less are not shown, so just the 500 remains and the second display stays
    // transparent.
    pots->updateWithChips({500, 0, -1});
    EXPECT_EQ(pots->getPots(), Amounts{500});
    EXPECT_EQ(pots->getLabel(0)->getString(), "500");
    host.advance(Pots::kMoveSeconds + kFrame);
    EXPECT_EQ(pots->getDisplay(0)->getOpacity(), 255);
    EXPECT_EQ(pots->getDisplay(1)->getOpacity(), 0);
    pots->updateWithChips({500, 0, -1});
    EXPECT_EQ(pots->getDisplay(0)->getNumberOfRunningActions(), 0u) << "the same pots change nothing";

    pots->updateWithChips({300});
    EXPECT_EQ(pots->getLabel(0)->getString(), "300");
    // The two new pots are seen partly faded in after one frame and in place after the full time.
    // The first pot sits above the row and the others share it, 90 apart and centred on 0: -45 and
    // 45 for two, -90, 0 and 90 for three.
    pots->updateWithChips({300, 120, 80});
    host.frame();
    EXPECT_GT(pots->getDisplay(1)->getOpacity(), 0);
    EXPECT_LT(pots->getDisplay(1)->getOpacity(), 255);
    host.advance(Pots::kMoveSeconds);
    EXPECT_EQ(pots->getDisplay(0)->getPosition(), engine::Vec2(0, 35));
    EXPECT_EQ(pots->getDisplay(1)->getPosition(), engine::Vec2(-45, 0));
    EXPECT_EQ(pots->getDisplay(2)->getPosition(), engine::Vec2(45, 0));
    EXPECT_EQ(pots->getDisplay(2)->getOpacity(), 255);
    EXPECT_EQ(pots->getLabel(2)->getString(), "80");
    EXPECT_EQ(pots->getPositionOfPot(2), engine::Vec2(45, 0));
    // An index without a pot gives the origin, so a caller cannot tell it by the position alone:
    // with two pots, the second one sits there too.
    EXPECT_EQ(pots->getPositionOfPot(3), engine::Vec2(0, 0));
    EXPECT_EQ(pots->getPositionOfPot(-1), engine::Vec2(0, 0));

    // A fourth pot: the row re-centres, 90 apart.
    pots->updateWithChips({300, 120, 80, 2500});
    host.advance(Pots::kMoveSeconds + kFrame);
    EXPECT_EQ(pots->getDisplay(1)->getPosition(), engine::Vec2(-90, 0));
    EXPECT_EQ(pots->getDisplay(3)->getPosition(), engine::Vec2(90, 0));
    EXPECT_EQ(pots->getLabel(3)->getString(), Utility::forShort(2500));

    // Too many pots refuse the whole update, so the four from before stay.
    pots->updateWithChips({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(pots->getPots().size(), 4u) << "seven pots are never shown";
    // No time is advanced before these checks: when pots go away, the row must be right at once.
    pots->updateWithChips({900, 100});
    EXPECT_EQ(pots->getDisplay(2)->getOpacity(), 0) << "fewer pots: laid out at once";
    EXPECT_EQ(pots->getDisplay(1)->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(pots->getLabel(2)->getString(), "");

    pots->clearAll();
    EXPECT_TRUE(pots->getPots().empty());
    EXPECT_EQ(pots->getDisplay(0)->getOpacity(), 0);
    EXPECT_EQ(pots->getLabel(0)->getString(), "");
    EXPECT_EQ(pots->getDisplay(3)->getPosition(), Pots::_bornPos[3]);
}

// Diamonds and hearts take the red point picture, clubs and spades the black one. A joker has no
// point, so that sprite is hidden and its picture is not checked.
TEST_F(HoldemWidgetTest, CardsAreDressedFromTheirByteWithTheRedOrBlackPoint) {
    const Component::PokerCardsFactory factory;
    const struct {
        unsigned char byte;
        const char* point; // empty: hidden
        const char* suit;
    } cases[] = {
        {D | 10, "poker_red10.png", "poker_suitDiamond.png"}, {C | 11, "poker_blackJ.png", "poker_suitClub.png"},
        {H | 14, "poker_redA.png", "poker_suitHeart.png"},    {S | 2, "poker_black2.png", "poker_suitSpade.png"},
        {Poker::SmallJoker, "", "poker_joker.png"},           {Poker::BigJoker, "", "poker_joker.png"},
    };
    for (const auto& c : cases) {
        auto card = factory.getCard(c.byte);
        ASSERT_TRUE(card);
        EXPECT_EQ(picture(card->getSuitSprite()), c.suit) << int(c.byte);
        EXPECT_TRUE(card->getSuitSprite()->isVisible());
        EXPECT_EQ(card->getPointSprite()->isVisible(), *c.point != 0) << int(c.byte);
        if (*c.point) {
            EXPECT_EQ(picture(card->getPointSprite()), c.point);
        }
        EXPECT_FALSE(card->isFaceUp()) << "dressing never turns a card";
        EXPECT_TRUE(card->getBack()->isVisible());
    }

    // An unknown card has suit 0 and point 0 and hides both sprites. Setting an invalid byte
    // leaves it in that state.
    auto card = factory.getUnKnownCard();
    EXPECT_EQ(card->getCardSuit(), 0);
    EXPECT_FALSE(card->getPointSprite()->isVisible());
    EXPECT_EQ(picture(card->getFace()), "poker_face.png");
    EXPECT_EQ(picture(card->getBack()), "poker_back.png");
    EXPECT_EQ(card->getPointSprite()->getPosition(), engine::Vec2(Card::kPointX, Card::kPointY));
    factory.setCard(card.get(), 0x4E + 0x10); // suit 5, point 14: no card
    EXPECT_EQ(card->getCardSuit(), 0);
    factory.setCard(card.get(), H | 5);
    EXPECT_EQ(card->getCardPoint(), 5);
    factory.setCardUnKnown(card.get());
    EXPECT_EQ(card->getCardPoint(), 0);
    EXPECT_FALSE(card->getPointSprite()->isVisible());
    EXPECT_FALSE(card->getSuitSprite()->isVisible());
}

TEST_F(HoldemWidgetTest, ACardTurnsOverInTwoQuarterTurnsAndGraysAsAWhole) {
    const Component::PokerCardsFactory factory;
    Card* card = place(factory.getCard(S | 13));
    // A turn of 0.5 seconds is two quarters of 0.25: the back is still seen at 0.2, the face at
    // 0.3, and at 0.55 the face lies flat. The flag changes at the start, so it cannot tell
    // whether the turn is over.
    card->turnOverWithDuration(0.5f);
    EXPECT_TRUE(card->isFaceUp()) << "the flag turns at once";
    host.advance(0.2);
    EXPECT_TRUE(card->getBack()->isVisible());
    EXPECT_FALSE(card->getFace()->isVisible());
    host.advance(0.1);
    EXPECT_FALSE(card->getBack()->isVisible());
    EXPECT_TRUE(card->getFace()->isVisible());
    host.advance(0.25);
    EXPECT_FLOAT_EQ(card->getFace()->getRotation3D().y, 0);

    card->turnOverWithDuration(0.5f);
    host.advance(0.1);
    // Setting the side must also stop the turn under way. Otherwise its second half would still
    // run and show the back during the 0.5 seconds that follow.
    card->setFaceUp(true);
    EXPECT_TRUE(card->getFace()->isVisible());
    EXPECT_FALSE(card->getBack()->isVisible());
    EXPECT_FLOAT_EQ(card->getFace()->getRotation3D().y, 0) << "a flip in progress stops square";
    host.advance(0.5);
    EXPECT_TRUE(card->getFace()->isVisible());

    // The tint is set on the card but read on its parts, since it has to reach the face's sprites
    // as well as the back, whichever side is up.
    card->setGray(true);
    EXPECT_EQ(card->getPointSprite()->getDisplayedColor(), Card::kGrayTint);
    EXPECT_EQ(card->getBack()->getDisplayedColor(), Card::kGrayTint);
    card->setGray(false);
    EXPECT_EQ(card->getSuitSprite()->getDisplayedColor(), engine::Color3B::white());
}

TEST_F(HoldemWidgetTest, OperationButtonsCallBackWithThemselvesWhileEnabled) {
    std::vector<Button*> pressed;
    // Captures the list by reference, so the order of presses can be compared with the buttons
    // themselves; the list must outlive the buttons' callbacks.
    const auto record = [&pressed](Button* button) { pressed.push_back(button); };
    Button* fold = place(Button::create("GUI/TexasHoldem/btnBlue.png", "Fold", record, Button::Action), {120, 84});
    Button* box = place(Button::create("GUI/TexasHoldem/btnBrown.png", "Auto", record, Button::PreSelect), {320, 84});
    host.tap({120, 84});
    host.tap({320, 84});
    EXPECT_EQ(pressed, (std::vector<Button*>{fold, box}));

    fold->setChecked(true);
    EXPECT_FALSE(fold->isChecked()) << "an action button has no tick";
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    EXPECT_FALSE(box->isChecked());

    // A disabled button is dimmed and swallows the tap without calling back, so the count stays at
    // the two earlier presses.
    fold->setEnabled(false);
    EXPECT_EQ(fold->getItem()->getDisplayedOpacity(), Button::kDisabledOpacity);
    host.tap({120, 84});
    EXPECT_EQ(pressed.size(), 2u);
    fold->setEnabled(true);
    EXPECT_EQ(fold->getItem()->getDisplayedOpacity(), 255);
    fold->setOpString("Call");
    // An empty callback is allowed: the button is enabled, and tapping it does nothing.
    fold->setCallback(nullptr);
    EXPECT_EQ(fold->getOpString(), "Call");
    host.tap({120, 84});
    EXPECT_EQ(pressed.size(), 2u);
}

} // namespace
