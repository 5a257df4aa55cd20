/*
 * Loads the real settings, gifts and achievements through the same classes the program uses and
 * checks that their contents are consistent. Each test starts with the search path on the resource
 * folder, then calls load() on a fresh object. A data edit that breaks one of these rules fails
 * here without any change in code.
 */
#include "core/Achievements.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The data files shipped in the resource pack.
namespace {

class ShippedResources : public testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT}); }
};

TEST_F(ShippedResources, ConfigPointsAtALoopbackServer) {
    Config config;
    config.load();
    EXPECT_EQ(config.val("ServerIP"), "ws://127.0.0.1");
    EXPECT_GT(Utility::toInt32(config.val("ServerPort")), 0);
    EXPECT_GT(Utility::toInt32(config.val("GameVersion")), 0);
}

TEST_F(ShippedResources, EveryGiftHasAPriceAndADuration) {
    Items items;
    items.load();
    ASSERT_EQ(items.items().size(), 12u);
    int animated = 0;
    for (const auto& [id, item] : items.items()) {
        SCOPED_TRACE(id);
        // Comparing the two conditions for inequality demands exactly one positive price: both
        // prices, or neither, would fail.
        EXPECT_NE(item.chipPrice > 0, item.goldPrice > 0) << "priced in chips or in gold";
        EXPECT_GT(item.duration, 0);
        // Adds 1 for a picture path that contains "json", so the check after the loop needs at
        // least one such gift.
        animated += item.picture.find("json") != std::string::npos;
    }
    EXPECT_GT(animated, 0);
}

TEST_F(ShippedResources, EveryAchievementHasSeveralConsistentLevels) {
    // These eight pairs, ten subtypes of type 1 and three of type 2 make 21. getAll() must return
    // the same number of entries, so a new achievement in the data has to be listed here too.
    std::vector<std::pair<int, int>> pairs = {{0, 1}, {0, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}, {5, 2}};
    for (int subType = 1; subType <= 10; ++subType)
        pairs.emplace_back(1, subType);
    for (int subType = 1; subType <= 3; ++subType)
        pairs.emplace_back(2, subType);

    Achievements catalogue;
    catalogue.load();
    std::map<std::int32_t, Achievement> all;
    catalogue.getAll(all);
    EXPECT_EQ(all.size(), pairs.size());

    for (const auto& [type, subType] : pairs) {
        SCOPED_TRACE(testing::Message() << type << "/" << subType);
        const int levels = catalogue.count(type, subType);
        EXPECT_GE(levels, 2);
        std::int64_t lastTarget = 0;
        // getOne() takes the number of levels already collected and returns the next one, so 0
        // gives level 1. Targets must rise strictly from level to level, starting above 0.
        for (int collected = 0; collected < levels; ++collected) {
            Achievement entry;
            ASSERT_TRUE(catalogue.getOne(type, subType, collected, entry));
            EXPECT_EQ(entry.type, type);
            EXPECT_EQ(entry.subType, subType);
            EXPECT_EQ(entry.level, collected + 1);
            EXPECT_GT(entry.target, lastTarget);
            // Rewards are strings, and "0" stands for no reward of that kind.
            EXPECT_TRUE(entry.rewardChips != "0" || entry.rewardGold != "0");
            lastTarget = entry.target;
        }
    }
}

} // namespace
