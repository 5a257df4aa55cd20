/*
 * Checks the table layout that RouletteGeometry reads from the interface file, and the translation
 * between places on the table and bet masks. After loadInfoFromFile has filled the areas for a
 * given screen width, betCombOfRect turns the rectangle of a dropped chip into a mask, and
 * centerPositionOfBetComb leads from a mask back to a point. In a mask the two lowest bits are 0
 * and 00, and table number n has bit n + 1, so 17 with 20 is 0x240000. The tests take hand-picked
 * spots first, then sweep the whole table.
 */
#include "games/roulette/RouletteGeometry.h"
#include "ClientResources.h"
#include "games/roulette/RouletteLogic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

namespace {

using L = RouletteLogic;

// The side of an ordinary chip's square, in design points.
constexpr float kChip = 33;

// The rectangle is built around its centre. A larger width stretches it sideways while the height
// stays that of a chip.
engine::Rect chipAt(float x, float y, float width = kChip) { return {x - width / 2, y - kChip / 2, width, kChip}; }

// Takes numbers as printed on the table and adds 2 to get result numbers, so {1, 2, 4, 5} sets
// bits 2, 3, 5 and 6, which is 0x6C.
std::int64_t numbers(std::initializer_list<int> tableNumbers) {
    std::int64_t mask = 0;
    for (int n : tableNumbers)
        mask |= L::maskOfNumber(n + 2);
    return mask;
}

// The table as the room reads it on the design's 640-point width.
class RouletteGeometryTest : public ::testing::Test {
protected:
    // A constructor cannot hold a gtest ASSERT, so the outcome is kept for a test to check.
    RouletteGeometryTest() { loaded = geometry.loadInfoFromFile(640); }

    test_support::ClientResources resources;
    RouletteGeometry geometry;
    bool loaded = false;
};

TEST_F(RouletteGeometryTest, TheInterfaceFileNamesEveryPocketAreaSeatAndAngle) {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(geometry.zeroAreas().size(), 2u);
    ASSERT_EQ(geometry.numberAreas().size(), 36u);
    // An area's key must be a single number's bit; with two bits set, a chip on one number would
    // bet on two.
    for (const auto& [mask, area] : geometry.numberAreas())
        EXPECT_EQ(std::popcount(static_cast<std::uint64_t>(mask)), 1) << std::hex << mask;
    ASSERT_EQ(geometry.angleMap().size(), 38u);
    std::set<int> pockets;
    for (const auto& [number, angle] : geometry.angleMap()) {
        EXPECT_TRUE(L::validNumber(number));
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
        // Turns an angle into the nearest of 38 equal steps. Two numbers sharing a pocket would
        // make the set smaller than 38.
        pockets.insert(static_cast<int>(std::lround(angle * 38 / 360)));
    }
    EXPECT_EQ(pockets.size(), 38u) << "one pocket per step of the wheel";
    for (int seat = 0; seat < RouletteGeometry::kSeats; ++seat)
        EXPECT_TRUE(geometry.seatPosition(seat)) << seat;
    EXPECT_EQ(geometry.labelPosition("red"), engine::Vec2(340.5f, 544));
    EXPECT_EQ(geometry.labelPosition("nothing"), engine::Vec2(640, 0)) << "a label without a point";
}

TEST_F(RouletteGeometryTest, AChipMakesTheBetOfWhatItCovers) {
    // An ordinary chip at (532, 492) spans 475.5 to 508.5 in height and so touches both 17 and 20.
    // The 200-point chip shows that an outside area under the centre wins over numbers under the
    // edges. The corner of 0 and 1 gives bits 0 to 4, the five-number bet 0x1F.
    const struct {
        const char* what;
        engine::Rect chip;
        std::int64_t mask;
    } cases[] = {
        {"the red area's centre, edges over the numbers", chipAt(340.5f, 544, 200), L::kRed},
        {"the line between 17 and 20", chipAt(532, 492), 0x240000},
        {"0 and the number 1", chipAt(470, 810), 1},
        {"the line between 0 and 00", chipAt(532, 830), 3},
        {"00 alone", chipAt(590, 830), 2},
        {"the number 20", chipAt(532, 466), L::maskOfNumber(22)},
        {"the crossing of 1, 2, 4 and 5", chipAt(498, 752), numbers({1, 2, 4, 5})},
        {"the left end of the row 4-5-6", chipAt(435, 726), numbers({4, 5, 6})},
        {"the left end of the line between 1-2-3 and 4-5-6", chipAt(435, 752), numbers({1, 2, 3, 4, 5, 6})},
        {"the corner of 0 and 1", chipAt(435, 804), numbers({1, 2, 3}) | 3},
        {"the first column", chipAt(464, 158), L::kColumns[0]},
        {"the second dozen", chipAt(400, 492), L::kDozens[1]},
        {"19 to 36", chipAt(340, 230), L::kHigh},
        {"the felt beside the table", chipAt(100, 400), 0},
        {"below the table", chipAt(500, 60), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry.betCombOfRect(c.chip), c.mask) << c.what;
}

// Every place a chip can be dropped gives one of the table's bets: the 38 pockets alone, the
// 58 pairs side by side (0 and 00 among them), 22 corners, 12 rows, 11 pairs of rows, the five
// numbers and the 12 outside bets.
TEST_F(RouletteGeometryTest, EveryPointOfTheTableMakesOneOfItsBets) {
    std::set<std::int64_t> masks;
    for (float x = 280; x <= 660; x += 1)
        for (float y = 100; y <= 900; y += 1)
            masks.insert(geometry.betCombOfRect(chipAt(x, y)));
    // Zero is the answer for felt that carries no bet, so it is not counted among the 154.
    masks.erase(0);
    EXPECT_EQ(masks.size(), 154u);
    for (int number = 1; number <= L::kResults; ++number)
        EXPECT_TRUE(masks.count(L::maskOfNumber(number))) << number;
    for (std::int64_t mask : masks) {
        // Bits 0 and 1 are the zeros and the rest are table numbers; the five-number bet 0x1F is
        // the one mask allowed to hold both kinds.
        const bool zeros = (mask & 3) != 0;
        const bool tableNumbers = (mask & ~std::int64_t{3}) != 0;
        EXPECT_TRUE(!zeros || !tableNumbers || mask == 0x1F) << "zeros never mix with numbers: " << std::hex << mask;
    }
}

TEST_F(RouletteGeometryTest, AChipOfACombinationStandsOnItsAreaOrAmongItsPockets) {
    // Red holds 18 numbers, yet its chip stands at the centre of the red area and not among them.
    EXPECT_EQ(geometry.centerPositionOfBetComb(L::kRed), engine::Vec2(340.5f, 544));
    EXPECT_EQ(geometry.centerPositionOfBetComb(3), engine::Vec2(532, 830)) << "between 0 and 00";
    // The same point that produced this mask when a chip was dropped there, so a chip drawn from
    // the mask returns to where it was laid.
    EXPECT_EQ(geometry.centerPositionOfBetComb(0x240000), engine::Vec2(532, 492));
    EXPECT_EQ(geometry.centerPositionOfBetComb(1 | L::maskOfNumber(3)), engine::Vec2(481, 830))
        << "the zeros first when a mask holds both";
}

TEST_F(RouletteGeometryTest, AWiderScreenKeepsTheTableAtItsRightEdge) {
    // The 80 points beyond 640 all go to the left of the table, so red's centre moves from 340.5
    // to 420.5.
    RouletteGeometry wide;
    ASSERT_TRUE(wide.loadInfoFromFile(720));
    EXPECT_EQ(wide.betCombOfRect(chipAt(340.5f + 80, 544)), L::kRed);
    EXPECT_EQ(wide.labelPosition("red"), engine::Vec2(420.5f, 544));
    EXPECT_EQ(*wide.seatPosition(0), *geometry.seatPosition(0)) << "seat points are used as they stand";
}

TEST(RouletteGeometryFile, AFileWithoutItsSeatsIsRefused) {
    test_support::ClientResources resources;
    RouletteGeometry geometry;
    EXPECT_FALSE(geometry.loadInfoFromFile(640, "no/such/file.plist"));
    // The chip lies where red is in a loaded table, so the zero shows that a failed load leaves no
    // areas behind.
    EXPECT_EQ(geometry.betCombOfRect(chipAt(340, 544)), 0);
}

} // namespace
