/*
 * Checks the achievement catalogue, which is parsed from tab separated text and then asked which
 * level a user's record stands at. A record holds the number of levels already collected and the
 * value reached, and the next level is always the collected number plus one. Most tests share one
 * small catalogue with two deliberate flaws, a row that is too short and a missing level.
 */
#include "core/Achievements.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Video poker play (1/1) has three levels, video poker win (1/2) two, roulette play (2/1) one;
// baccarat play (3/1) lacks its level 2.
const char* const kCatalogue = "key\ttype\tsub\tlevel\tname\tcond\ttarget\tchips\tgold\n"
                               "65793\t1\t1\t1\tVP play 1\tplay 10\t10\t1000\t0\n"
                               "65794\t1\t1\t2\tVP play 2\tplay 100\t100\t10000\t0\n"
                               "65795\t1\t1\t3\tVP play 3\tplay 1000\t1000\t0\t10\n"
                               "66049\t1\t2\t1\tVP win 1\twin 5\t5\t1000\t0\n"
                               "66050\t1\t2\t2\tVP win 2\twin 50\t50\t0\t5\n"
                               "66051\t1\t2\t3\tEight cells\twin 500\t500\t0\n"
                               "131329\t2\t1\t1\tRoulette play 1\tplay 10\t10\t1000\t0\n"
                               "196865\t3\t1\t1\tBaccarat play 1\tplay 10\t10\t1000\t0\n"
                               "196867\t3\t1\t3\tBaccarat play 3\tplay 1000\t1000\t0\t10\n";

class AchievementsCatalogue : public testing::Test {
protected:
    // Each key in the text packs the three numbers as type * 65536 + sub * 256 + level, so 66050
    // is type 1, sub 2, level 2.
    void SetUp() override { catalogue.loadFromText(kCatalogue); }

    Achievements catalogue;
};

TEST_F(AchievementsCatalogue, CountsLevelsOfRowsOfNineCells) {
    EXPECT_EQ(catalogue.count(1, 1), 3);
    EXPECT_EQ(catalogue.count(1, 2), 2) << "a row of eight cells is skipped";
    EXPECT_EQ(catalogue.count(2, 1), 1);
    EXPECT_EQ(catalogue.count(9, 9), 0);

    Achievement entry;
    // The third argument is the number of collected levels, not the wanted level: 2 collected
    // gives level 3.
    ASSERT_TRUE(catalogue.getOne(1, 1, 2, entry));
    EXPECT_EQ(entry.text1, "VP play 3");
    EXPECT_EQ(entry.text2, "play 1000");
    EXPECT_EQ(entry.target, 1000);
    EXPECT_EQ(entry.rewardChips, "0");
    EXPECT_EQ(entry.rewardGold, "10");
}

TEST_F(AchievementsCatalogue, GetOneGivesTheNextLevelOrTheLastOnceAllAreCollected) {
    // With three levels, 2 collected gives level 3, and 3 collected gives level 3 again as the
    // last one. With 4 collected neither level 5 nor level 4 exists, so nothing is found. The
    // largest 32 bit number is included because adding one to it would overflow.
    const struct {
        std::int32_t type, subType, collected;
        bool found;
        std::int32_t level;
    } cases[] = {
        {1, 1, 0, true, 1},  {1, 1, 1, true, 2},
        {1, 1, 2, true, 3},  {1, 1, 3, true, 3},
        {1, 1, 4, false, 0}, {1, 2, 2, true, 2},
        {9, 9, 0, false, 0}, {1, 1, std::numeric_limits<std::int32_t>::max(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subType << " collected " << c.collected);
        Achievement entry;
        ASSERT_EQ(catalogue.getOne(c.type, c.subType, c.collected, entry), c.found);
        if (c.found) {
            EXPECT_EQ(entry.level, c.level);
        }
    }
}

TEST_F(AchievementsCatalogue, GetableWhenTheNextLevelsTargetIsReached) {
    // A record lists type, sub type, collected levels and value. Reaching the target exactly is
    // enough: 9 of 10 is not, 10 is. A missing level is not jumped over, so 3/1 stays closed at
    // level 2 although the value is far above the target of level 3. An unknown pair with nothing
    // collected counts as accomplished, since 0 of 0 levels are done.
    const struct {
        UserAchievement record;
        bool accomplished;
        bool getable;
    } cases[] = {
        {{1, 1, 0, 9}, false, false},       {{1, 1, 0, 10}, false, true},
        {{1, 1, 2, 999}, false, false},     {{1, 1, 2, 1000}, false, true},
        {{1, 1, 3, 1000000}, true, false},  {{1, 1, 0, std::numeric_limits<std::uint64_t>::max()}, false, true},
        {{3, 1, 1, 1000000}, false, false}, // level 2 is missing from the catalogue
        {{9, 9, 0, 1000000}, true, false},  {{1, 1, std::numeric_limits<std::int32_t>::max(), 1}, false, false},
    };
    for (const auto& c : cases) {
        const UserAchievement& r = c.record;
        SCOPED_TRACE(testing::Message() << r.type << "/" << r.subType << " collected " << r.getLevel << " value "
                                        << r.value);
        EXPECT_EQ(catalogue.accomplished(r), c.accomplished);
        EXPECT_EQ(catalogue.getable(r), c.getable);
    }
}

TEST_F(AchievementsCatalogue, AnyGetableLooksAtEveryRecordOfTheType) {
    // Only the second record can be collected, with 5 of 5. The first has all three levels, and
    // the third is at 0 of 10. Type 1 therefore gives true and type 2 false.
    const std::vector<UserAchievement> records = {{1, 1, 3, 5000}, {1, 2, 0, 5}, {2, 1, 0, 0}};
    EXPECT_TRUE(catalogue.anyGetable(records));
    EXPECT_TRUE(catalogue.anyGetable(records, 1));
    EXPECT_FALSE(catalogue.anyGetable(records, 2));
    EXPECT_FALSE(catalogue.anyGetable({}));
}

TEST_F(AchievementsCatalogue, GetAllGivesTheLowestLevelOfEveryPair) {
    // The entry under 7 must be gone afterwards, so the map is replaced and not added to. The new
    // keys are type * 256 + sub, which makes 257 for 1/1.
    std::map<std::int32_t, Achievement> all = {{7, Achievement{}}};
    catalogue.getAll(all);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at(1 * 256 + 1).text1, "VP play 1");
    EXPECT_EQ(all.at(1 * 256 + 2).text1, "VP win 1");
    EXPECT_EQ(all.at(2 * 256 + 1).text1, "Roulette play 1");
    EXPECT_EQ(all.at(3 * 256 + 1).text1, "Baccarat play 1");
}

TEST_F(AchievementsCatalogue, TextWithoutRowsOrAMissingFileKeepsTheCatalogue) {
    // A header alone, here even without a line break, counts as no data and leaves the loaded
    // catalogue in place.
    catalogue.loadFromText("key\ttype\tsub\tlevel\tname\tcond\ttarget\tchips\tgold");
    EXPECT_EQ(catalogue.count(1, 1), 3);
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_TEST_ROOT "/fixtures/core"});
    catalogue.load();
    EXPECT_EQ(catalogue.count(1, 1), 3);

    // Here a line follows the header, and that is enough to replace the catalogue. The line is too
    // short to be kept, so the result is empty.
    catalogue.loadFromText("header\nshort\trow\n");
    EXPECT_EQ(catalogue.count(1, 1), 0);
}

} // namespace
