/*
 * Loads settings text into Config and reads it back through val(), then queries the level, VIP,
 * room, capacity and fortune calculations on objects that have loaded nothing. Expected results
 * stand in case tables, and the loops trace the current row so that a failure names it. Tests that
 * call load() first point the shared FileUtils at a fixture folder; the others need no file.
 */
#include "core/Config.h"
#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The search path belongs to a shared instance and is not restored afterwards, so a test that
// calls load() has to set its own folder first.
void useFolder(const std::string& folder) { engine::FileUtils::getInstance().setSearchPaths({folder}); }

// Spaces, tabs, '=', ',' and ';' all separate, in runs of any mix. The first piece is the key, the
// second the value, and later pieces on the line are dropped.
TEST(ConfigSettings, AnySeparatorRunGivesTheSameEntry) {
    const char* const lines[] = {
        "ServerIP=ws://host",
        "ServerIP = ws://host",
        "ServerIP ws://host",
        "ServerIP,ws://host;",
        "ServerIP\t=\tws://host",
        "ServerIP;;ws://host",
        "  ServerIP  =  ws://host ; trailing tokens",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Config config;
        config.loadFromText(line);
        EXPECT_EQ(config.val("ServerIP"), "ws://host");
    }
}

TEST(ConfigSettings, MessyFileReadsLikeATidyOne) {
    useFolder(LUMORA_TEST_ROOT "/fixtures/core/config");
    Config config;
    config.load();

    EXPECT_EQ(config.val("ServerIP"), "ws://10.0.0.5");
    EXPECT_EQ(config.val("ServerPort"), "7002") << "the later line wins";
    EXPECT_EQ(config.val("Trailing"), "last") << "a last line without a line end";
    EXPECT_EQ(Utility::toInt32(config.val("GameVersion")), 37);
    EXPECT_EQ(config.val("#"), "comment") << "there is no comment syntax";
    EXPECT_EQ(config.val("Lonely"), "");
    EXPECT_EQ(config.val("serverip"), "") << "keys are case-sensitive";
}

// A key alone on its line must not take the next line's first word as its value. It reads as "",
// which toInt32() turns into 0.
TEST(ConfigSettings, KeyWithoutValueIsAbsent) {
    Config config;
    config.loadFromText("GameVersion\nServerPort = 7001");
    EXPECT_EQ(config.val("GameVersion"), "");
    EXPECT_EQ(Utility::toInt32(config.val("GameVersion")), 0);
    EXPECT_EQ(config.val("ServerPort"), "7001");
}

// A failed load() still clears what was there before, so the old ServerIP is gone. Items and
// Strings keep their old contents in the same situation.
TEST(ConfigSettings, MissingFileLeavesNoSettings) {
    Config config;
    config.loadFromText("ServerIP ws://old");
    useFolder(LUMORA_TEST_ROOT "/fixtures/core");
    config.load();
    EXPECT_EQ(config.val("ServerIP"), "");
}

TEST(ConfigFormulas, LevelUpExp) {
    // Levels below 1 count as level 1, and the largest level saturates at the 64-bit maximum
    // instead of overflowing.
    const struct {
        std::int32_t level;
        std::int64_t exp;
    } cases[] = {
        {-5, 50},
        {0, 50},
        {1, 50},
        {2, 111},
        {3, 243},
        {4, 456},
        {5, 760},
        {6, 1165},
        {10, 3995},
        {20, 23040},
        {50, 270775},
        {100, 1919000},
        {kInt32Max, kInt64Max},
    };
    Config config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(config.levelUpExp(c.level), c.exp);
    }
}

TEST(ConfigFormulas, LevelUpExpFollowsItsRecurrence) {
    Config config;
    // Starts at level 2 with the step that led there from level 1: 50 + 61 = 111. The next step is
    // 61 + 71 = 132, giving 243 for level 3, then 132 + 81 = 213, giving 456 for level 4.
    std::int64_t expected = 111;
    std::int64_t step = 61;
    for (std::int32_t level = 2; level < 5000; ++level) {
        ASSERT_EQ(config.levelUpExp(level), expected) << "level " << level;
        step += 61 + 10 * (level - 1);
        expected += step;
    }
}

TEST(ConfigFormulas, Percentages) {
    // The percentage is exp over levelUpExp(level), with a floor of 5 and no ceiling. At level 1,
    // which needs 50, 2 exp is 4% and shows as 5, 3 exp gives 6, and 100 exp gives 200.
    const struct {
        std::int32_t level;
        std::int64_t exp;
        float percent;
    } expCases[] = {
        {1, 0, 5}, {1, 2, 5}, {1, 3, 6}, {1, 100, 200}, {2, 111, 100}, {0, -50, 5},
    };
    Config config;
    for (const auto& c : expCases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.exp);
        EXPECT_FLOAT_EQ(config.expPercentage(c.level, c.exp), c.percent);
    }
    // VIP level 0 needs 100, so 50 is half. Level 10 has a requirement of 0, so its full bar
    // cannot come from a division.
    EXPECT_FLOAT_EQ(config.vipPercentage(0, 50), 50);
    EXPECT_FLOAT_EQ(config.vipPercentage(9, 3000000), 200) << "no upper clamp";
    EXPECT_FLOAT_EQ(config.vipPercentage(10, 123), 100) << "the top level shows a full bar";
}

TEST(ConfigTables, ValueListsAreZeroOutsideTheirRange) {
    // The VIP lists run from index 0 to 10, while prices are already 0 at index 7. The indexes -1
    // and 11 check both ends for a zero result rather than a read outside the list.
    const struct {
        std::int32_t index;
        std::int64_t freeChips;
        std::int32_t vipExp;
        std::int32_t price;
    } cases[] = {
        {-1, 0, 0, 0},        {0, 0, 100, 0},        {1, 50, 500, 30}, {6, 950, 50000, 19980},
        {7, 1530, 150000, 0}, {9, 4010, 1500000, 0}, {10, 6490, 0, 0}, {11, 0, 0, 0},
    };
    Config config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(config.vipFreeChipsPerHour(c.index), c.freeChips);
        EXPECT_EQ(config.vipLevelUpExp(c.index), c.vipExp);
        EXPECT_EQ(config.itemPrice(c.index), c.price);
    }
    EXPECT_EQ(config.maxVIPLevel(), 10);
}

TEST(ConfigTables, RoomLimits) {
    // An unknown game, subtype or level yields zeros. The entry stake equals the minimum bet in
    // the rows for games 1 and 3, but the maximum bet, 500, in the row for game 5. Limits such as
    // 5000000000 need 64 bits.
    const struct {
        std::int32_t game, subType, level;
        std::int64_t minBet, maxBet, entryStake;
    } cases[] = {
        {1, 1, 1, 1, 100, 1},    {1, 1, 6, 50000000, 5000000000, 50000000},
        {2, 1, 5, 0, 0, 0},      {3, 1, 5, 100000000, 10000000000, 100000000},
        {5, 1, 1, 10, 500, 500}, {1, 2, 1, 0, 0, 0},
        {6, 1, 1, 0, 0, 0},
    };
    Config config;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << "/" << c.subType << "/" << c.level);
        EXPECT_EQ(config.roomMinBet(c.game, c.subType, c.level), c.minBet);
        EXPECT_EQ(config.roomMaxBet(c.game, c.subType, c.level), c.maxBet);
        EXPECT_EQ(config.roomEntryStake(c.game, c.subType, c.level), c.entryStake);
    }
    EXPECT_EQ(config.roomMaxPlayer(1), 5);
    EXPECT_EQ(config.roomMaxPlayer(2), 6);
    EXPECT_EQ(config.roomMaxPlayer(5), 6);
    EXPECT_EQ(config.roomMaxPlayer(0), 0);
}

TEST(ConfigTables, CapacitySteps) {
    Config config;
    // -7 is a marker that no capacity step returns, so an output that was left unwritten shows up.
    std::int32_t level = -7, next = -7, gold = -7;
    ASSERT_TRUE(config.getUpgradeCapacityInfo(888, level, next, gold));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(next, 1888);
    EXPECT_EQ(gold, 60);
    ASSERT_TRUE(config.getUpgradeCapacityInfo(8888888, level, next, gold));
    EXPECT_EQ(level, 13);
    EXPECT_EQ(next, 8888888);
    EXPECT_EQ(gold, 0);

    // 1000 lies between the steps 888 and 1888. Only exact capacities match, and a failed lookup
    // leaves all three outputs as they were.
    level = next = gold = -7;
    EXPECT_FALSE(config.getUpgradeCapacityInfo(1000, level, next, gold));
    EXPECT_EQ(level, -7);
    EXPECT_EQ(next, -7);
    EXPECT_EQ(gold, -7);

    // The return value separates two cases: 0 means the top capacity, which has no further
    // upgrade, and -1 means a capacity that is no step.
    EXPECT_EQ(config.getUpgradeCapacityNeedGold(3888), 120);
    EXPECT_EQ(config.getUpgradeCapacityNeedGold(8888888), 0);
    EXPECT_EQ(config.getUpgradeCapacityNeedGold(1000), -1);
}

TEST(ConfigFormulas, FortuneAndItsLevel) {
    // One gold counts as 1000 chips, so 500 gold is 500000 and reaches level 2, while 499999 chips
    // stay at level 1. Sums past either 64-bit limit saturate. A negative fortune has level -1,
    // zero has level 0, and level 12 starts at 50000000000 with nothing above it.
    const struct {
        std::int64_t chips;
        std::int32_t gold;
        std::int64_t fortune;
        std::int32_t level;
    } cases[] = {
        {-1, 0, -1, -1},
        {0, 0, 0, 0},
        {1, 0, 1, 1},
        {499999, 0, 499999, 1},
        {0, 500, 500000, 2},
        {1000, -1, 0, 0},
        {49999999999, 0, 49999999999, 11},
        {50000000000, 0, 50000000000, 12},
        {60000000000, 0, 60000000000, 12},
        {kInt64Max, 1, kInt64Max, 12},
        {kInt64Min, -1, kInt64Min, -1},
    };
    Config config;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chips << " chips, " << c.gold << " gold");
        EXPECT_EQ(config.fortune(c.chips, c.gold), c.fortune);
        EXPECT_EQ(config.fortuneLevel(c.chips, c.gold), c.level);
    }
}

} // namespace
