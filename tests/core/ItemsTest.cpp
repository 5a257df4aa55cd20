/*
 * Feeds tab-separated catalogue text to Items and checks which rows survive and how their cells
 * are converted. Most tests first load the same sample catalogue, then a second source, to see
 * whether the old rows stay or go. What decides is whether the new source has any row after its
 * header.
 */
#include "core/Items.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Mixes both line endings, a row one cell short, doubled tabs, untidy numbers and a repeated id.
// The ids 1, 3 and 4 remain.
const char* const kCatalogue = "id\tname\tpicture\tnote\tchips\tgold\tvalue6\tduration\r\n"
                               "1\tRose\tGUI/Gifts/Gift01.png\tred\t1000\t0\t0\t600\r\n"
                               "2\tSeven cells\tGUI/Gifts/Gift02.png\tshort\t1\t2\t3\n"
                               "3\t\tLily\t\tGUI/Gifts/Anim03.json\twhite\t5000000000\t7\t0\t60\n"
                               "4\tLoose numbers\tGUI/Gifts/Gift04.png\tnote\t12abc\t 7\t-1\t99999999999\n"
                               "1\tRose again\tGUI/Gifts/Gift01b.png\tred\t2000\t0\t0\t900\n";

TEST(ItemsLoad, KeepsRowsOfEightCellsAndTheLastOfAnId) {
    Items items;
    items.loadFromText(kCatalogue);

    ASSERT_EQ(items.items().size(), 3u);
    Item item;
    EXPECT_FALSE(items.getItem(2, item)) << "a row of seven cells is skipped";

    ASSERT_TRUE(items.getItem(1, item));
    EXPECT_EQ(item.text1, "Rose again");
    EXPECT_EQ(item.picture, "GUI/Gifts/Gift01b.png");
    EXPECT_EQ(item.chipPrice, 2000);
    EXPECT_EQ(item.duration, 900);

    // Because a run of tabs counts as one separator, an empty cell cannot hold its place: it
    // shortens the row instead.
    ASSERT_TRUE(items.getItem(3, item)) << "runs of tabs are one separator";
    EXPECT_EQ(item.text1, "Lily");
    EXPECT_EQ(item.picture, "GUI/Gifts/Anim03.json");
    EXPECT_EQ(item.text2, "white");
    EXPECT_EQ(item.chipPrice, 5000000000);
    EXPECT_EQ(item.goldPrice, 7);

    ASSERT_TRUE(items.getItem(4, item));
    // Numbers are read up to the first character that does not fit, so "12abc" gives 12, and a
    // duration too large for 32 bits saturates.
    EXPECT_EQ(item.chipPrice, 12);
    EXPECT_EQ(item.goldPrice, 7);
    EXPECT_EQ(item.value6, -1);
    EXPECT_EQ(item.duration, std::numeric_limits<std::int32_t>::max());
}

// Empty text, bare line ends and a lone header all count as nothing to load, so the three earlier
// items stay.
TEST(ItemsLoad, TextWithoutRowsKeepsTheCatalogue) {
    const char* const texts[] = {"", "\r\n\r\n", "id\tname\tpicture\tnote\tchips\tgold\tv\td\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        Items items;
        items.loadFromText(kCatalogue);
        items.loadFromText(text);
        EXPECT_EQ(items.items().size(), 3u);
    }
}

// Here rows do follow the header, so the new text replaces the catalogue even though none of its
// rows is usable.
TEST(ItemsLoad, RowsThatAreAllMalformedEmptyTheCatalogue) {
    Items items;
    items.loadFromText(kCatalogue);
    items.loadFromText("header\nnot a row\n\x01\x02\x03\tbinary");
    EXPECT_TRUE(items.items().empty());
}

TEST(ItemsLoad, MissingFileKeepsTheCatalogue) {
    Items items;
    items.loadFromText(kCatalogue);
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_TEST_ROOT "/fixtures/core"});
    items.load();
    EXPECT_EQ(items.items().size(), 3u);
}

} // namespace
