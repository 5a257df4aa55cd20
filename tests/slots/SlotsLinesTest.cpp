/*
 * Checks how Lines displays wins: first the winning lines together, then each alone with its cells
 * framed and a sound, in an endless cycle until resetLines. The fixture reads the visible pictures
 * back as lists of numbers, and the main test samples these every frame and joins equal frames
 * into timed stretches. Smaller tests cover refused win lists and the plain display of a chosen
 * number of lines.
 */
#include "games/slots/Lines.h"

#include "SlotsTestSupport.h"

namespace slots_test {
namespace {

using Lines = SlotsComponent::Lines;
using Logic = SlotsComponent::Logic;

class LinesTest : public WidgetTest {
protected:
    LinesTest() {
        lines = Lines::create();
        scene->addChild(lines);
    }

    // Lines are numbered from 1, while the cells in framedCells count from 0.
    std::vector<int> shownLines() const {
        std::vector<int> shown;
        for (int line = 1; line <= 9; ++line)
            if (lines->linePicture(line)->isVisible())
                shown.push_back(line);
        return shown;
    }
    std::vector<int> framedCells() const {
        std::vector<int> framed;
        for (int cell = 0; cell < 15; ++cell) {
            // A cell's frame and mask must show and hide together. The check sits in the helper,
            // so it runs at each sampled frame.
            EXPECT_EQ(lines->cellFrame(cell)->isVisible(), lines->cellMask(cell)->isVisible()) << cell;
            if (lines->cellFrame(cell)->isVisible())
                framed.push_back(cell);
        }
        return framed;
    }

    engine::RefPtr<Lines> lines;
};

TEST_F(LinesTest, WinningLinesShowTogetherThenOneByOneWithTheirCellsFramedRoundAndRound) {
    // Line 2: 1 1 (pays 1), line 4: 2 2 2 (15), line 7: 1 x5 (85).
    lines->showWinAnim({{2, {1, 2}}, {4, {2, 3}}, {7, {1, 5}}});
    EXPECT_TRUE(lines->isShowing());
    EXPECT_EQ(lines->getWinList(), (std::vector<Lines::WinEntry>{{2, 1, 2}, {3, 2, 4}, {5, 1, 7}}));

    // What shows, frame by frame, as runs of equal frames.
    struct Stretch {
        std::vector<int> lines;
        std::vector<int> cells;
        double seconds;
        std::vector<std::string> sounds;
    };
    std::vector<Stretch> stretches{{shownLines(), framedCells(), 0, {}}};
    // The stretches listed below add up to 10.4 seconds, so by 13 the last of them has ended and
    // has its full length.
    while (now() < 13) {
        frame();
        std::vector<int> shown = shownLines();
        std::vector<int> framed = framedCells();
        // Sounds are read only on the frame where the picture changes, so a sound has to start
        // together with its line.
        if (shown != stretches.back().lines || framed != stretches.back().cells)
            stretches.push_back({shown, framed, 0, soundFiles()});
        stretches.back().seconds += kFrame;
    }
    const struct {
        std::vector<int> lines;
        std::vector<int> cells;
        double seconds;
        std::vector<std::string> sounds;
    } expected[] = {
        {{2, 4, 7}, {}, 2.0, {}},
        {{}, {}, 0.1, {}},
        {{2}, {0, 1}, 2.0, {SlotsComponent::Sound::Sound_Name_Line1}},
        {{}, {}, 0.1, {}},
        {{4}, {0, 6, 12}, 2.0, {SlotsComponent::Sound::Sound_Name_Line2}},
        {{}, {}, 0.1, {}},
        {{7}, {3, 4, 7, 10, 11}, 2.0, {SlotsComponent::Sound::Sound_Name_Line3}},
        {{}, {}, 0.1, {}},
        {{2}, {0, 1}, 2.0, {SlotsComponent::Sound::Sound_Name_Line1}},
    };
    ASSERT_GE(stretches.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stretches[i].lines, expected[i].lines);
        EXPECT_EQ(stretches[i].cells, expected[i].cells);
        EXPECT_EQ(stretches[i].sounds, expected[i].sounds);
        // The first stretch began before the first frame.
        EXPECT_NEAR(stretches[i].seconds, expected[i].seconds, 2.5 * kFrame);
    }
    EXPECT_EQ(lines->cellFrame(10)->getColor(), Lines::appliedColor(7)) << "framed in the colour of the line";

    lines->resetLines();
    EXPECT_FALSE(lines->isShowing());
    advance(5);
    EXPECT_TRUE(shownLines().empty()) << "reset ends the cycle";
    EXPECT_TRUE(framedCells().empty());
    EXPECT_TRUE(soundFiles().empty());
}

TEST_F(LinesTest, AWinListWithAnythingOutOfRangeShowsNothing) {
    for (const Logic::Wins& wins : {Logic::Wins{}, Logic::Wins{{10, {2, 3}}}, Logic::Wins{{1, {11, 3}}},
                                    Logic::Wins{{1, {2, 1}}}, Logic::Wins{{1, {2, 3}}, {3, {2, 6}}}}) {
        lines->showWinAnim(wins);
        // Passes the two seconds together and the gap, when the first single line and its sound
        // would come.
        advance(2.2);
        EXPECT_FALSE(lines->isShowing());
        EXPECT_TRUE(shownLines().empty());
        EXPECT_TRUE(soundFiles().empty());
    }
}

TEST_F(LinesTest, ChoosingTheLineCountShowsThatManyLines) {
    lines->showLines(4);
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2, 3, 4}));
    lines->showLines(2);
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2}));
    lines->showLines(10);
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2})) << "not a line count";
    // showLine adds to what is visible, whereas showLines replaces it.
    lines->showLine(9);
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2, 9}));
    lines->resetLines();
    EXPECT_TRUE(shownLines().empty());
}

} // namespace
} // namespace slots_test
