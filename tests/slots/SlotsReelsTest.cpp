/*
 * Drives a five-reel slot machine on a manually stepped clock and checks what a player would see.
 * The fixture puts the reel set in a running scene and counts its finish callback; the tests spin
 * it, hand it a result, then step frames until the reels rest. Pictures and rows are read back
 * from the sprites, so the display is checked as well as the stored symbols.
 */
#include "games/slots/Reel3R.h"
#include "games/slots/Reels3R5C.h"

#include "SlotsTestSupport.h"

#include <algorithm>

namespace slots_test {
namespace {

using Reel3R = SlotsComponent::Reel3R;
using Reels3R5C = SlotsComponent::Reels3R5C;

// Fifteen cells, row by row: cell = row * 5 + reel. Reel 2 takes cells 2, 7 and 12, so it shows 3,
// 8 and 6 from top to bottom.
const Symbols kResult = grid({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {2, 4, 6, 8, 1});

// A reel set in the middle of the scene, its finish callback counted.
class ReelsTest : public WidgetTest {
protected:
    ReelsTest() {
        reels = Reels3R5C::create();
        reels->finishCallback = [this](engine::Node*) { ++finished; };
        scene->addChild(reels);
    }

    Reel3R& reel(int column) const { return *reels->getReels()[column]; }
    std::array<int, 3> column(const Symbols& symbols, int c) const {
        return {symbols[c], symbols[c + 5], symbols[c + 10]};
    }
    // What a reel shows at rest, top row first, read from its sprites' frames and places.
    std::vector<std::string> shownFrames(int c) const {
        std::vector<std::string> frames;
        for (engine::Sprite* sprite : reel(c).showingSprites()) {
            // The number of frames collected so far is the row index, so the sprites must come top
            // row first and stand exactly at their rows.
            EXPECT_FLOAT_EQ(sprite->getPositionY(), Reel3R::rowY(static_cast<int>(frames.size())));
            frames.push_back(sprite->getPictureName());
        }
        return frames;
    }
    // Frames until every reel rests, noting when each landed.
    std::vector<double> landingTimes(double limit) {
        // Minus one marks a reel that has not landed. It stays in the result when the limit runs
        // out, so a stuck reel ends the wait instead of hanging the loop.
        std::vector<double> landed(5, -1);
        const double until = now() + limit;
        while (now() < until && std::count(landed.begin(), landed.end(), -1.0) > 0) {
            frame();
            for (int c = 0; c < 5; ++c) {
                if (landed[c] < 0 && reel(c).getState() == Reel3R::Idle)
                    landed[c] = now();
            }
        }
        return landed;
    }

    engine::RefPtr<Reels3R5C> reels;
    int finished = 0;
};

TEST_F(ReelsTest, AResultLandsTheReelsLeftToRightAboutASecondApartOnItsSymbols) {
    reels->activateReels();
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(reel(c).getState(), Reel3R::Spinning);
    advance(1.3);
    const double resultAt = now();
    reels->finishWithSymbols(kResult);
    EXPECT_EQ(reels->getState(), Reels3R5C::Landing);
    EXPECT_EQ(reel(0).getState(), Reel3R::Landing) << "the first reel takes its symbols at once";
    EXPECT_EQ(reel(1).getState(), Reel3R::Spinning);

    const std::vector<double> landed = landingTimes(10);
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const double after = landed[c] - resultAt;
        // Handed over after c seconds, brought in by the next strip within 0.95 s, settled
        // 1.735 s after that strip began.
        EXPECT_GE(after, c + 1.735 - 2 * kFrame);
        // For reel 2 the window runs from 3.735 s to 4.685 s after the result. The two frames of
        // slack at either end allow for a clock that moves in whole frames.
        EXPECT_LE(after, c + 0.95 + 1.735 + 2 * kFrame);
        if (c > 0) {
            EXPECT_GT(landed[c], landed[c - 1]);
        }
        const auto symbols = column(kResult, c);
        std::vector<std::string> expected;
        for (int symbol : symbols)
            expected.push_back(SlotsComponent::symbolFrame(symbol));
        EXPECT_EQ(shownFrames(c), expected);
        EXPECT_EQ(reel(c).getShowingSymbols(), symbols);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reels->getState(), Reels3R5C::Idle);
    EXPECT_EQ(reels->getSymbols(), kResult);
    // Reel 4 holds the wild of cell 9.
    EXPECT_EQ(soundFiles(), (std::vector<std::string>{Reel3R::kStopSound, Reel3R::kStopSound, Reel3R::kStopSound,
                                                      Reel3R::kStopSound, Reel3R::kWildStopSound}));
    advance(3);
    EXPECT_EQ(finished, 1) << "the finish callback runs once per result";
}

TEST_F(ReelsTest, NoSpriteIsMadeDuringASpinAndAtMostTwoStripsAreInFlight) {
    std::vector<std::size_t> children;
    for (int c = 0; c < 5; ++c)
        children.push_back(reel(c).getChildrenCount());
    EXPECT_EQ(children[0], 25u + 30u);
    std::size_t mostInFlight = 0;
    reels->activateReels();
    for (int i = 0; i < 200; ++i) {
        frame();
        for (int c = 0; c < 5; ++c) {
            ASSERT_EQ(reel(c).getChildrenCount(), children[c]);
            // A blur sprite is either waiting in the pool or crossing the reel, so both counts
            // must add up to 25 after any frame. A smaller sum would mean a lost sprite.
            ASSERT_EQ(reel(c).blurPoolSize() + reel(c).inFlightCount(), 25u);
            mostInFlight = std::max(mostInFlight, reel(c).inFlightCount());
        }
    }
    EXPECT_EQ(mostInFlight, 20u);
    reels->finishWithSymbols(kResult);
    landingTimes(10);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(reel(c).getChildrenCount(), children[c]);
        EXPECT_EQ(reel(c).blurPoolSize(), 25u) << "every blur sprite is back";
        EXPECT_EQ(reel(c).inFlightCount(), 0u);
        std::size_t unused = 0;
        for (int symbol = 1; symbol <= 10; ++symbol)
            unused += reel(c).unusedSymbolSprites(symbol);
        EXPECT_EQ(unused, 27u) << "three symbol sprites show, the others wait in their pools";
    }
}

TEST_F(ReelsTest, AMalformedResultLeavesTheReelsSpinning) {
    Symbols withZero = kResult;
    withZero[3] = 0;
    // One cell short, one cell too many, and the right length with a 0 in cell 3, below the lowest
    // symbol.
    for (const Symbols& bad : {Symbols(14, 3), Symbols(16, 3), withZero}) {
        reels->activateReels();
        reels->finishWithSymbols(bad);
        // The set reports Idle although its reels keep spinning, so the two states have to be read
        // separately.
        EXPECT_EQ(reels->getState(), Reels3R5C::Idle);
        advance(6);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(reel(c).getState(), Reel3R::Spinning);
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(ReelsTest, ANewSpinWaitsForALandingAndEndsThePulseOfTheLastWin) {
    reels->activateReels();
    advance(0.5);
    reels->finishWithSymbols(kResult);
    // Reel 0 got its symbols at once and is down by now, while reel 4 is handed its own about 4 s
    // after the result. The early activateReels must neither restart the first nor lose the result
    // for the last.
    advance(2.5);
    reels->activateReels();
    EXPECT_EQ(reel(0).getState(), Reel3R::Idle) << "reel 0 has landed and stays so";
    EXPECT_EQ(reel(4).getState(), Reel3R::Spinning);
    landingTimes(10);
    EXPECT_EQ(finished, 1);

    // Cells 5, 6 and 7 are the middle row of reels 0, 1 and 2, so reel 1 pulses in row 1 and reel
    // 3 stays still.
    reels->showWinAnim({5, 6, 7});
    advance(0.5);
    EXPECT_NEAR(reel(1).showingSprites()[1]->getScale(), 1.2, 0.02) << "middle row pulses";
    EXPECT_FLOAT_EQ(reel(1).showingSprites()[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(reel(3).showingSprites()[1]->getScale(), 1.0f);
    // Cell 3 is the top of reel 3, but 15 lies past the last cell, 14. One index out of range
    // makes the whole set count for nothing.
    for (const std::set<int>& ignored : {std::set<int>{}, std::set<int>{3, 15}, std::set<int>{-1}}) {
        reels->showWinAnim(ignored);
        frame();
        EXPECT_FLOAT_EQ(reel(3).showingSprites()[0]->getScale(), 1.0f);
    }
    // The next spin starts with the win just shown; a pulse left running would carry its scale
    // over to the sprites that land.
    reels->activateReels();
    reels->finishWithSymbols(kResult);
    landingTimes(10);
    for (int c = 0; c < 5; ++c) {
        for (engine::Sprite* sprite : reel(c).showingSprites())
            EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
    }
}

TEST_F(ReelsTest, SettingTheSymbolsShowsThemAtOnceAndStopsASpin) {
    reels->activateReels();
    advance(0.2);
    // No frame passes before the checks, so the call itself must stop the reels, return the blur
    // sprites and show the three symbols.
    reels->setReelsWithSymbols(kResult);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(reel(c).getState(), Reel3R::Idle);
        EXPECT_EQ(reel(c).showingSprites().size(), 3u);
        EXPECT_EQ(reel(c).blurPoolSize(), 25u);
    }
    EXPECT_EQ(reel(2).showingSprites()[1]->getPictureName(), SlotsComponent::symbolFrame(8));
    advance(3);
    EXPECT_EQ(reel(2).showingSprites().size(), 3u) << "the spin's leftovers change nothing";
    EXPECT_EQ(finished, 0);

    EXPECT_FALSE(Reel3R::createWithSymbols(0, 1, 1));
    EXPECT_FALSE(Reel3R::createWithSymbols(1, 11, 1));
    // One bad symbol rejects all three: the reel keeps 3, 8 and 6 instead of taking the two valid
    // ones.
    reel(2).setShowingSymbols(1, 1, 0);
    EXPECT_EQ(reel(2).getShowingSymbols(), (std::array<int, 3>{3, 8, 6}));
}

} // namespace
} // namespace slots_test
