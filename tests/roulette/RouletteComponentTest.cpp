/*
 * Runs the roulette widgets on a headless host whose clock moves when a test calls advance, so an
 * animation can be looked at just before and just after the moment it is due. The first test needs
 * no scene: it compares the wheel's static path functions with the angles that RouletteGeometry
 * loads. The fixture tests add a widget to a running scene, start it, advance the clock, then read
 * positions, opacities, texture cells, callbacks and started sounds. Reading the sounds also
 * empties their list, so the order of those reads matters.
 */
#include "games/roulette/RouletteComponent.h"
#include "ClientResources.h"
#include "games/roulette/RouletteGeometry.h"
#include "games/roulette/RouletteLogic.h"

#include "engine/2d/Label.h"
#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Roulette = RouletteComponent::Roulette;

// One step of the host's clock, added to or taken from a wait so that a check falls clearly on one
// side of a deadline.
constexpr double kFrame = engine::HeadlessHost::kFrame;

// Degrees to radians, for the sine and cosine calls below.
float radians(float degrees) { return degrees * 3.14159265f / 180; }

// A scene of its own on the manual clock for each widget.
class RouletteWidgetTest : public ::testing::Test {
protected:
    RouletteWidgetTest() {
        scene = engine::Scene::create();
        host.run(scene);
        // Throws away whatever has started so far, so the first sounds() in a test reports what
        // that test caused.
        host.audio().takeStarted();
    }

    // Takes the started sounds out of the host, so a second call with nothing new in between
    // returns an empty list. Looping sounds get a suffix, which lets one string comparison check
    // both the file and the loop flag.
    std::vector<std::string> sounds() {
        std::vector<std::string> files;
        for (const auto& sound : host.audio().takeStarted())
            files.push_back(sound.file + (sound.loop ? " (loop)" : ""));
        return files;
    }

    // Members are destroyed in reverse order, so the fixture's reference to the scene is released
    // while the host and the resources still exist.
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    engine::RefPtr<engine::Scene> scene;
};

// Where the ball's path ends and where the wheel's turn brings the pocket must be one point,
// for every pocket and every resting place on the screen; the turn counts whole degrees, so the
// two may part by less than a degree of the pocket ring.
TEST(RouletteWheelPath, TheBallEndsInThePocketOfTheResult) {
    test_support::ClientResources resources;
    RouletteGeometry geometry;
    ASSERT_TRUE(geometry.loadInfoFromFile(640));
    // The length of a one-degree arc on the pocket ring, which is the tolerance the whole-degree
    // turn calls for.
    const double kDegree = Roulette::kPocketRadius * radians(1);
    for (const auto& [number, angle] : geometry.angleMap()) {
        for (int rest : {0, 1, 90, 179, 300, 358}) {
            const Vec2 last = Roulette::spiralPoints(rest).back();
            // The pocket, `angle` clockwise from 12 o'clock, after the wheel's clockwise turn.
            const float turned = angle + static_cast<float>(Roulette::turnOffset(rest, angle)) + 1440;
            // Sine gives x and cosine gives y because the angle runs clockwise from 12 o'clock: 0
            // degrees is (0, r) and 90 degrees is (r, 0). The 1440 in the turn is four full
            // circles and does not move the point.
            const Vec2 pocket(Roulette::kPocketRadius * std::sin(radians(turned)),
                              Roulette::kPocketRadius * std::cos(radians(turned)));
            EXPECT_NEAR(last.x, pocket.x, kDegree) << "number " << number << " rest " << rest;
            EXPECT_NEAR(last.y, pocket.y, kDegree) << "number " << number << " rest " << rest;
        }
    }
    const auto laps = Roulette::lapPoints();
    ASSERT_EQ(laps.size(), 32u);
    EXPECT_NEAR(laps.front().x, 0, 1e-3);
    EXPECT_NEAR(laps.front().y, Roulette::kTrackRadius, 1e-3);
    EXPECT_EQ(Roulette::spiralPoints(0).size(), 33u + 1u) << "32 steps of the spiral, its start and the rest";
}

TEST_F(RouletteWidgetTest, ASpinLandsTheBallAfterSevenSecondsAndRestoresTheWheelAfterTwelve) {
    RouletteGeometry geometry;
    ASSERT_TRUE(geometry.loadInfoFromFile(640));
    // Above the 960-point screen: the centre lies 320 points over the top edge, and the spin has
    // to bring the wheel down from there and back again.
    const Vec2 home(320, 960 + 320);
    auto wheel = Roulette::create(home);
    wheel->setAngleMap(geometry.angleMap());
    scene->addChild(wheel);
    int landed = 0, done = 0;
    // Fixes the drand48 sequence, so draws taken from it during the spin are the same on each run.
    srand48(7);
    wheel->rollToNumber(
        21, [&] { ++landed; }, [&] { ++done; });
    // No time has passed yet, so the loop must start inside rollToNumber itself. This read also
    // empties the list for the ball-drop check further down.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/Roulette_WheelSpin.mp3 (loop)"}));

    host.advance(2 + kFrame);
    EXPECT_NEAR(wheel->getPositionY(), 480, 0.5) << "slid down to the middle of the screen";
    // Brings the clock to one frame before 7 s; the next advance ends one frame after it, so the
    // ball's change of parent is pinned to within two frames.
    host.advance(5 - 2 * kFrame);
    EXPECT_EQ(wheel->ball()->getParent(), wheel.get()) << "still rolling";
    host.advance(2 * kFrame);
    ASSERT_EQ(wheel->ball()->getParent(), wheel->pocketMarker()) << "in its pocket after 7 s";
    host.advance(0.3);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/Roulette_BallDrop.mp3"}));
    EXPECT_EQ(host.audio().stoppedIds().size(), 1u) << "the spin sound stops as the ball drops";
    // The clock is now at 7.9 s and a frame, still short of the landing callback; the next 0.2 s
    // carries it past 8 s.
    host.advance(0.6);
    EXPECT_EQ(landed, 0);
    host.advance(0.2);
    EXPECT_EQ(landed, 1) << "8 s after the start";
    EXPECT_NEAR(wheel->ball()->getScale(), 0.7f, 1e-3);
    // The ball is now a child of the pocket marker, so its position is relative to the pocket and
    // the origin means the pocket's own point.
    EXPECT_LT(wheel->ball()->getPosition().distance(Vec2()), 1e-3f) << "the wobble ends where it started";
    EXPECT_EQ(done, 0);
    host.advance(4);
    EXPECT_EQ(done, 1);
    // From here on the start state must be back: place, rotation, the ball's parent and the
    // opacity of the trails. A following spin begins from these values.
    EXPECT_EQ(wheel->getPosition(), home);
    EXPECT_EQ(wheel->wheel()->getRotation(), 0);
    EXPECT_EQ(wheel->ball()->getParent(), wheel.get());
    EXPECT_EQ(wheel->ball()->getPosition(), Vec2(0, 260));
    EXPECT_EQ(wheel->trails()[0]->getOpacity(), 80);
    EXPECT_EQ(wheel->trails()[2]->getOpacity(), 40);
}

TEST_F(RouletteWidgetTest, TheBallRestsOnTheResultsPocketWhileTheWheelTurnsOn) {
    RouletteGeometry geometry;
    ASSERT_TRUE(geometry.loadInfoFromFile(640));
    auto wheel = Roulette::create({320, 480});
    wheel->setAngleMap(geometry.angleMap());
    scene->addChild(wheel);
    const float angle = geometry.angleMap().at(5);
    wheel->rollToNumber(
        5, [] {}, [] {});
    // After the ball has dropped at 7 s and landed at 8 s, but before the wheel is put back at 12
    // s.
    host.advance(9);
    // The pocket's direction in the wheel picture is still the angle of 5 from its 12 o'clock.
    const Vec2 local = wheel->pocketMarker()->getPosition() - Vec2(300, 300);
    // With x before y, atan2 measures clockwise from 12 o'clock, but its result lies between -180
    // and 180. Map angles above 180 are shifted to match, so 270 is compared as -90.
    EXPECT_NEAR(std::atan2(local.x, local.y) * 180 / 3.14159265f, angle > 180 ? angle - 360 : angle, 0.5);
    EXPECT_NEAR(local.length(), 130, 0.01);
}

TEST_F(RouletteWidgetTest, ASpinOutsideTheWheelDoesNothing) {
    auto wheel = Roulette::create({320, 1280});
    scene->addChild(wheel);
    bool called = false;
    // Result numbers run from 1 to 38, so 0 and 39 are the nearest values outside.
    for (int number : {0, 39, -1})
        wheel->rollToNumber(
            number, [&] { called = true; }, [&] { called = true; });
    // Longer than the 12 s of a full spin, so a callback that came late would still be caught.
    host.advance(13);
    EXPECT_FALSE(called);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(wheel->getPosition(), Vec2(320, 1280));
}

TEST_F(RouletteWidgetTest, TheResultBoardShowsTheNumberOnItsColourForThreeSeconds) {
    // Numbers are result numbers: 1 and 2 are the zeros, and from 3 on the text is the number less
    // two, so 38 reads "36". Colour 3 goes with the green zeros, 2 with red and 1 with black.
    const struct {
        int number;
        int colour;
        const char* text;
    } cases[] = {{1, 3, "0"}, {2, 3, "00"}, {3, 2, "1"}, {4, 1, "2"}, {38, 2, "36"}};
    for (const auto& c : cases) {
        auto board = RouletteComponent::ResultBoard::createWithResult(c.number, c.colour);
        ASSERT_TRUE(board) << c.number;
        EXPECT_EQ(board->text(), c.text);
        auto* background = dynamic_cast<engine::Sprite*>(board->getChildren().at(0).get());
        ASSERT_TRUE(background);
        EXPECT_EQ(background->getPictureName(), "GUI/Roulette/Win_BG" + std::to_string(c.colour) + ".png");
    }
    // Each pair breaks one bound, with the number just outside 1 to 38 or the colour just outside
    // 1 to 3, and creation must then give null.
    for (auto [number, colour] : {std::pair{0, 1}, {39, 1}, {5, 0}, {5, 4}})
        EXPECT_FALSE(RouletteComponent::ResultBoard::createWithResult(number, colour)) << number << "/" << colour;

    auto board = RouletteComponent::ResultBoard::createWithResult(3, 2);
    scene->addChild(board);
    for (const auto& child : board->getChildren())
        EXPECT_EQ(child->getOpacity(), 0);
    bool done = false;
    board->showResult([&] { done = true; });
    host.advance(1);
    for (const auto& child : board->getChildren())
        EXPECT_EQ(child->getOpacity(), 255);
    // At 2.9 s the callback must still be waiting; the next step ends two frames past 3 s, when
    // the children must also have faded out again.
    host.advance(1.9);
    EXPECT_FALSE(done);
    host.advance(0.1 + 2 * kFrame);
    EXPECT_TRUE(done);
    for (const auto& child : board->getChildren())
        EXPECT_EQ(child->getOpacity(), 0);
}

TEST_F(RouletteWidgetTest, TheCounterLaysOutTheShortFormAndRollsItsDigits) {
    EXPECT_FALSE(RouletteComponent::Counter::createWithNum(0, nullptr));
    EXPECT_FALSE(RouletteComponent::Counter::createWithNum(-5, nullptr));
    RouletteComponent::Counter* shown = nullptr;
    // The counter writes 1500 as "1.5K", four slots, whereas RouletteLogic::simpStrFromNum gives
    // "1.50K" for the same amount. The two forms must not be swapped.
    auto counter = RouletteComponent::Counter::createWithNum(1500, [&](RouletteComponent::Counter* c) { shown = c; });
    ASSERT_TRUE(counter);
    const auto& slots = counter->slots();
    ASSERT_EQ(slots.size(), 4u) << "1.5K";
    // Slots stand 60 points apart around the node's centre, so the first is at -30 times one less
    // than the count: -90 for four, -60 for three.
    EXPECT_EQ(RouletteComponent::Counter::firstSlotX(4), -90);
    EXPECT_EQ(RouletteComponent::Counter::firstSlotX(3), -60);
    for (std::size_t j = 0; j < slots.size(); ++j)
        EXPECT_EQ(slots[j]->getPositionX(), -90 + 60.0f * static_cast<float>(j));
    // Glyph cells are 108 by 98. Digits fill rows of five, so 1 is at column 1 of row 0 and 5 at
    // column 0 of row 1; the point and K are in the third row, at y 196.
    EXPECT_EQ(slots[1]->getTextureRect(), engine::Rect(324, 196, 108, 98)) << "the point";
    EXPECT_EQ(slots[3]->getTextureRect(), engine::Rect(0, 196, 108, 98)) << "K";
    EXPECT_EQ(slots[2]->getTextureRect(), engine::Rect(0, 0, 108, 98)) << "a digit starts on 0";
    EXPECT_EQ(slots[2]->getOpacity(), 0);

    scene->addChild(counter);
    counter->showCounter();
    host.advance(0.5 + 0.5);
    EXPECT_EQ(slots[2]->getTextureRect(), engine::Rect(0, 98, 108, 98)) << "5 rolled from 0 to its own glyph";
    EXPECT_EQ(slots[0]->getTextureRect(), engine::Rect(108, 0, 108, 98)) << "1";
    EXPECT_EQ(shown, nullptr);
    // Two seconds and a frame after showCounter; at one second the digits were in place but the
    // callback had not come.
    host.advance(1 + kFrame);
    EXPECT_EQ(shown, counter.get());
}

TEST_F(RouletteWidgetTest, TheWaitingOverlayCentresItsDimmingOnTheNode) {
    auto waiting = RouletteComponent::WaitingImage::createWithVisibleSize({640, 960});
    ASSERT_TRUE(waiting);
    const auto& dim = waiting->getChildren().at(0);
    // The dimming is placed by its lower left corner, so it is moved back by half of 640 by 960 to
    // lie evenly around the node's origin.
    EXPECT_EQ(dim->getPosition(), Vec2(-320, -480));
    EXPECT_EQ(dim->getContentSize(), engine::Size(640, 960));
}

TEST_F(RouletteWidgetTest, AWinningChipStacksByItsOddsAndFliesToTheSeat) {
    // The number of copies follows the multiplier but is held between 2 and 36: 0 still gives 2,
    // and 100 gives 36. The large sound is heard at 36, the small one at 18.
    const struct {
        signed char multiplier;
        std::size_t copies;
        const char* sound;
    } cases[] = {{0, 2, "Sound/Chips_WinSmall.mp3"},
                 {3, 3, "Sound/Chips_WinSmall.mp3"},
                 {18, 18, "Sound/Chips_WinSmall.mp3"},
                 {36, 36, "Sound/Chips_WinLarge.mp3"},
                 {100, 36, "Sound/Chips_WinLarge.mp3"}};
    for (const auto& c : cases) {
        auto table = engine::Node::create();
        scene->addChild(table);
        auto chip = engine::Sprite::create("GUI/Room/Chip_3.png");
        chip->setScale(0.3f);
        chip->setPosition(200, 300);
        table->addChild(chip);
        bool done = false;
        RouletteComponent::ChipsEffect::showChipsEffect(chip.get(), c.multiplier, {70, 70}, [&] { done = true; });
        EXPECT_FALSE(chip->isVisible());
        // The extra child is the original chip, which is hidden but stays on the table. The cast
        // makes the multiplier print as a number, not a character.
        EXPECT_EQ(table->getChildrenCount(), c.copies + 1) << int(c.multiplier);
        EXPECT_EQ(sounds(), (std::vector<std::string>{c.sound}));
        host.advance(0.99);
        const auto* top = table->getChildren().back().get();
        // Copies stand 4 points apart, so the top one of 36 is at 300 + 4 * 35 = 440.
        EXPECT_NEAR(top->getPositionY(), 300 + 4.0 * static_cast<double>(c.copies - 1), 0.01) << "the stack is built";
        EXPECT_EQ(top->getOpacity(), 255);
        host.advance(1.01 + kFrame);
        EXPECT_TRUE(done);
        EXPECT_EQ(table->getChildrenCount(), 1u) << "every copy has flown and gone";
        table->removeFromParent();
    }
    // A chip without a parent has no node to hold the copies: it stays visible and no sound
    // starts.
    auto loose = engine::Sprite::create("GUI/Room/Chip_3.png");
    bool done = false;
    RouletteComponent::ChipsEffect::showChipsEffect(loose.get(), 36, {0, 0}, [&] { done = true; });
    EXPECT_TRUE(loose->isVisible());
    EXPECT_TRUE(sounds().empty());
}

} // namespace
