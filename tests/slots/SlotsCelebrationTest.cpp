/*
 * Runs the win celebration widgets against a simulated clock: the counting action, the score
 * board, the star particles, the player light, and the WinAnimation that combines board, stars,
 * ring and effect. A test builds a widget, puts it on the scene, starts it, then moves time with
 * advance or frame and reads the state back. Nothing moves between two such calls, so a check
 * placed straight after a start or stop sees its immediate effect. Many waits end just before or
 * just after a deadline, with kFrame as the margin.
 */
#include "games/slots/NumIncreaseFromTo.h"
#include "games/slots/ParticleRing.h"
#include "games/slots/ParticleStars.h"
#include "games/slots/PlayerLightAnim.h"
#include "games/slots/ScoreBoard.h"
#include "games/slots/WinAnimation.h"

#include "core/Utility.h"

#include "PB/message.pb.h"

#include "engine/2d/TextureCache.h"
#include "engine/ui/LayoutAnimation.h"

#include "SlotsTestSupport.h"

namespace slots_test {
namespace {

using NumIncreaseFromTo = SlotsComponent::NumIncreaseFromTo;
using ScoreBoard = SlotsComponent::ScoreBoard;
using WinAnimation = SlotsComponent::WinAnimation;

using CelebrationTest = WidgetTest;

TEST_F(CelebrationTest, TheCountHandsOverEveryValueUpToExactlyTheEnd) {
    // A count needs a start below its end: both 5 to 5 and 6 to 5 give no action.
    EXPECT_FALSE(NumIncreaseFromTo::create(1, 5, 5));
    EXPECT_FALSE(NumIncreaseFromTo::create(1, 6, 5));
    // Near 9e18 neighbouring doubles lie 1024 apart, wider than the 1000 values counted here.
    // Interpolating the whole value in floating point would therefore miss the start and the steps
    // between, so only exact 64-bit arithmetic can pass through this range properly.
    const std::int64_t huge = 9'000'000'000'000'000'000;
    auto count = NumIncreaseFromTo::create(0.5f, huge - 1000, huge);
    std::vector<std::int64_t> values;
    count->setUpdateFunc([&](std::int64_t value) { values.push_back(value); });
    // The clone is made after the update function is set and gets none of its own. Running it
    // beside the original shows that it carries the duration and can run to its end.
    auto copy = engine::RefPtr<NumIncreaseFromTo>(count->clone());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    scene->runAction(count);
    scene->runAction(copy);
    // Goes past the 0.5 seconds of the action, so the last value handed over has to be the end
    // itself.
    advance(0.6);
    ASSERT_FALSE(values.empty()) << "the copy has no update function and hands nothing";
    EXPECT_EQ(values.back(), huge);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LE(*std::max_element(values.begin(), values.end()), huge);
}

TEST_F(CelebrationTest, TheScoreBoardCountsATenthOfASecondPerChipForAtMostThreeSeconds) {
    // Five chips take 0.5 seconds and twenty take 2.0. A thousand would take 100 seconds, so the
    // cap of 3.0 applies, as it does for any score above thirty.
    const struct {
        std::int64_t score;
        double seconds;
    } cases[] = {{5, 0.5}, {20, 2.0}, {1000, 3.0}, {123456, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        auto board = ScoreBoard::create();
        scene->addChild(board);
        board->setFinalScore(c.score);
        board->show();
        EXPECT_FALSE(board->isHidden());
        EXPECT_EQ(board->getOpacity(), 255);
        // Stops a tenth of a second short, when both the number and the scale must still be on
        // their way. The next advance crosses the end by one frame.
        advance(c.seconds - 0.1);
        EXPECT_NE(board->getLabel()->getString(), Utility::commaDivide(c.score)) << "still counting";
        EXPECT_LT(board->getScale(), ScoreBoard::kEndScale);
        advance(0.1 + kFrame);
        EXPECT_EQ(board->getLabel()->getString(), Utility::commaDivide(c.score));
        EXPECT_FLOAT_EQ(board->getScale(), ScoreBoard::kEndScale);
        advance(5);
        EXPECT_EQ(board->getOpacity(), 255) << "the amount stays until hidden";
        board->hide();
        // Hiding is a fade of half a second, so the opacity is read one frame after that.
        advance(0.5 + kFrame);
        EXPECT_EQ(board->getOpacity(), 0);
        EXPECT_TRUE(board->isHidden());
        board->removeFromParent();
    }
    auto board = ScoreBoard::create();
    board->setFinalScore(0);
    board->show();
    EXPECT_TRUE(board->isHidden()) << "nothing to count";
}

TEST_F(CelebrationTest, StarsFadeInOverHalfTheirLifeAndOutOverTheOtherHalfOrFastOnceStopped) {
    // A fixed seed makes the particles repeat from run to run.
    engine::ParticleSystem::setRandomSeed(3);
    auto stars = SlotsComponent::ParticleStars::create();
    scene->addChild(stars);
    advance(0.15);
    ASSERT_EQ(stars->getParticleCount(), 1);
    // Both lambdas read the front particle afresh at each call, because the system changes its
    // particles as time passes.
    const auto alpha = [&] { return stars->getParticles().front().color.a; };
    const auto left = [&] { return stars->getParticles().front().timeToLive; };
    // In over the first half of its life, out over the second.
    for (double step : {0.6, 0.7, 0.5, 0.6, 0.5}) {
        advance(step);
        // A star lives three seconds, so its age is what has gone of them. At age 0.6 the expected
        // alpha is 0.6 / 1.5 = 0.4; at age 2.4 there is 0.6 left, which gives 0.4 again.
        const float age = 3.0f - left();
        const float expected = age <= 1.5f ? age / 1.5f : left() / 1.5f;
        EXPECT_NEAR(alpha(), expected, 0.03f) << "age " << age;
        EXPECT_GE(alpha(), 0.0f);
    }

    // A star early in its life, then the system stops: it fades at once.
    auto stopped = SlotsComponent::ParticleStars::create();
    scene->addChild(stopped);
    advance(0.5);
    ASSERT_GT(stopped->getParticleCount(), 0);
    stopped->stopSystem();
    // The stars are at most half a second old and would have 2.5 seconds or more to live. One
    // frame after the stop, the front one may have no more than 1.5 left.
    frame();
    EXPECT_LE(stopped->getParticles().front().timeToLive, 1.5f);
    advance(1.5 + kFrame);
    // An empty system also shows that no new star was emitted after the stop.
    EXPECT_EQ(stopped->getParticleCount(), 0);
}

// Puts one WinAnimation on the scene for each test. Tests call setWinInfo before showAnimation,
// and may do so repeatedly on the same object.
class WinAnimationTest : public WidgetTest {
protected:
    WinAnimationTest() {
        animation = WinAnimation::create();
        scene->addChild(animation);
    }
    engine::RefPtr<WinAnimation> animation;
};

TEST_F(WinAnimationTest, SmallAndMediumWinsCountAndSendStarsOfTheirColour) {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    const struct {
        int type;
        const char* star;
    } wins[] = {{E_SLOTS_WINTYPE_SMALL, WinAnimation::kStar1}, {E_SLOTS_WINTYPE_MEDIUM, WinAnimation::kStar2}};
    for (const auto& win : wins) {
        animation->setWinInfo(win.type, 40);
        animation->showAnimation();
        EXPECT_FALSE(animation->getScoreBoard()->isHidden());
        EXPECT_EQ(animation->getScoreBoard()->getFinalScore(), 40);
        EXPECT_TRUE(animation->getStars()->isActive());
        EXPECT_TRUE(animation->getRing()->isActive());
        EXPECT_EQ(animation->getStars()->getTexture(), textures.getTextureForKey(win.star));
        EXPECT_EQ(animation->getRing()->getTexture(), textures.getTextureForKey(win.star));
        // The effect layout belongs to big wins and stays transparent here.
        EXPECT_EQ(animation->getEffect()->getOpacity(), 0);
        // Long enough for the ring to finish by itself, without a call to stopAnimation.
        advance(1.2);
        EXPECT_FALSE(animation->getRing()->isActive()) << "the ring is a one-second burst";
        // No time passes before the checks below, so the board must report hidden and the stars
        // inactive at once. The second win type then starts from this state.
        animation->stopAnimation();
        EXPECT_TRUE(animation->getScoreBoard()->isHidden());
        EXPECT_FALSE(animation->getStars()->isActive());
    }
}

TEST_F(WinAnimationTest, ABigWinPlaysTheEffectLayoutOnceAndFadesIt) {
    animation->setWinInfo(E_SLOTS_WINTYPE_BIG, 5000);
    animation->showAnimation();
    engine::ui::Widget* effect = animation->getEffect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getOpacity(), 255);
    EXPECT_TRUE(effect->getLayoutAnimation(WinAnimation::kEffectAnimation)->isPlaying());
    EXPECT_FALSE(animation->getStars()->isActive());
    EXPECT_EQ(effect->getPosition(), engine::Vec2(0, -50));
    // The effect lasts two seconds. A looping animation would still be playing one frame later.
    advance(2.0 + kFrame);
    EXPECT_EQ(effect->getOpacity(), 0);
    EXPECT_FALSE(effect->getLayoutAnimation(WinAnimation::kEffectAnimation)->isPlaying()) << "played once";
}

TEST_F(WinAnimationTest, NoWinTypeOrNoAmountShowsNothing) {
    // Each pair fails on one side only: a normal type with a good amount, then winning types with
    // zero and with a negative amount. Type and amount must both qualify.
    for (const auto& [type, amount] : std::vector<std::pair<int, std::int64_t>>{
             {E_SLOTS_WINTYPE_NORMAL, 500}, {E_SLOTS_WINTYPE_BIG, 0}, {E_SLOTS_WINTYPE_SMALL, -5}}) {
        animation->setWinInfo(type, amount);
        animation->showAnimation();
        EXPECT_TRUE(animation->getScoreBoard()->isHidden());
        EXPECT_FALSE(animation->getStars()->isActive());
        EXPECT_FALSE(animation->getRing()->isActive());
        EXPECT_EQ(animation->getEffect()->getOpacity(), 0);
    }
}

TEST_F(CelebrationTest, APlayerLightFlashesItsColourForTwoSecondsAndReportsTheEnd) {
    // Lights are numbered 1 to 3; the numbers just outside give no object.
    for (int outside : {0, 4})
        EXPECT_FALSE(SlotsComponent::PlayerLightAnim::createWithLightNum(outside));
    const char* firstFrames[] = {"lightR1.png", "lightB1.png", "lightY1.png"};
    for (int n = 1; n <= 3; ++n) {
        auto light = SlotsComponent::PlayerLightAnim::createWithLightNum(n);
        ASSERT_TRUE(light);
        EXPECT_EQ(light->getPictureName(), firstFrames[n - 1]);
        int ended = 0;
        // The callback takes the light off the scene while its own run is finishing, so run must
        // tolerate removal from inside. The counter would reveal a second call.
        light->setFinishCallback([&](engine::Node* node) {
            ++ended;
            node->removeFromParent();
        });
        scene->addChild(light);
        light->run();
        advance(0.12);
        EXPECT_EQ(light->getPictureName(), SlotsComponent::PlayerLightAnim::frameName(n, 3));
        // Brings the clock to two frames before the two-second mark, where the callback must not
        // have come yet. The three frames after that cross the mark.
        advance(2.0 - 0.12 - 2 * kFrame);
        EXPECT_EQ(ended, 0);
        advance(3 * kFrame);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(light->getParent(), nullptr);
    }
}

} // namespace
} // namespace slots_test
