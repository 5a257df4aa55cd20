/*
 * Checks how GridView places items of whole cells on a grid 8 columns wide and at most 80 rows
 * deep. Items go in through add, which either places a node or refuses it, and the tests read back
 * rows, columns, child counts and drawn boxes. Placement depends on the items already there, so
 * the order of the calls to add is part of each case.
 */
#include "UiKitTestSupport.h"

#include "ui/GridView.h"

#include "engine/ui/ImageView.h"

#include <utility>

namespace ui_kit_test {
namespace {

// A grid view on the running scene; tiles are 100 x 50 pictures.
class GridViewTest : public UiKitTest {
protected:
    GridViewTest() { scene->addChild(grid); }

    // Keeps a reference in tiles, so the raw pointer stays valid for the test even after the grid
    // refuses or removes the node.
    engine::Node* tile() {
        auto picture = engine::ui::ImageView::create("tile.png");
        tiles.push_back(picture);
        return picture;
    }

    bool add(int width, int height) { return grid->add(tile(), width, height); }

    std::vector<std::pair<int, int>> places() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& item : grid->getItems())
            out.emplace_back(item.row, item.col);
        return out;
    }

    engine::RefPtr<GridView> grid = GridView::create();
    std::vector<engine::RefPtr<engine::Node>> tiles;
};

TEST_F(GridViewTest, TakesTheScreenBetweenTheBars) {
    EXPECT_EQ(grid->getPosition(), engine::Vec2(0, 172));
    EXPECT_EQ(grid->getContentSize(), engine::Size(640, 624));
    // A margin of 2 on each side leaves 640 - 4 = 636 for 8 columns, or 79.5 each. A cell's height
    // is 0.8 of its width, 63.6.
    EXPECT_FLOAT_EQ(grid->getCellWidth(), 79.5f);
    EXPECT_FLOAT_EQ(grid->getCellHeight(), 63.6f);
}

TEST_F(GridViewTest, FourSquaresFillTwoColumnsAndTheFifthStartsBelow) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(add(4, 4));
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 4}, {4, 0}, {4, 4}, {8, 0}}));
    // The fifth square ends at row 12, so the content is 12 * 63.6 + 4 = 767.2 high, the 4 being
    // the margins above and below. That is more than the view's 624, so the grid scrolls.
    EXPECT_FLOAT_EQ(grid->getInnerContainerSize().height, 12 * grid->getCellHeight() + 4);
}

TEST_F(GridViewTest, ItemsThatCannotFitAreRefused) {
    const struct {
        int width;
        int height;
    } cases[] = {{9, 1}, {1, 81}, {0, 1}, {1, 0}, {-1, 2}, {2, -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FALSE(add(c.width, c.height));
    }
    // Fills rows 0 to 78 and leaves only row 79, enough for a height of 1 but not 2.
    ASSERT_TRUE(add(8, 79));
    EXPECT_FALSE(add(1, 2)) << "one free row is left";
    EXPECT_TRUE(add(8, 1));
    EXPECT_FALSE(add(1, 1));
    EXPECT_EQ(grid->getItems().size(), 2u);
    // A refused node must not stay behind as a child, so the children have to match the two
    // accepted items.
    EXPECT_EQ(grid->getInnerContainer()->getChildrenCount(), 2u);
}

TEST_F(GridViewTest, AWiderItemBelowKeepsTheNextItemOutOfItsRows) {
    ASSERT_TRUE(add(6, 1));
    ASSERT_TRUE(add(8, 1));
    // Columns 6 and 7 are free in row 0, but a height of 2 also needs them in row 1, which the
    // wide item fills. The item therefore goes to row 2.
    ASSERT_TRUE(add(2, 2));
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(GridViewTest, RemovingItemsMovesTheRestUp) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(add(8, 2));
    engine::Node* second = grid->getItems()[1].node;

    grid->removeAt(3);
    // An end of -1 reaches to the last item, as removeRange(0, -1) below shows by emptying the
    // grid.
    grid->removeRange(5, -1);
    EXPECT_EQ(grid->getItems().size(), 3u) << "indices past the end change nothing";

    grid->removeAt(0);
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}}));
    EXPECT_EQ(grid->getItems()[0].node, second);
    EXPECT_EQ(grid->getInnerContainer()->getChildrenCount(), 2u);

    grid->removeRange(0, -1);
    EXPECT_TRUE(grid->getItems().empty());
    EXPECT_EQ(grid->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(GridViewTest, RemoveAllEmptiesTheGridForNewItems) {
    ASSERT_TRUE(add(8, 40));
    ASSERT_TRUE(add(8, 40));
    grid->removeAll();
    EXPECT_EQ(grid->getInnerContainer()->getChildrenCount(), 0u);
    // Needs all 80 rows at full width, so it fits only if removeAll has also freed the cells and
    // not just dropped the nodes.
    ASSERT_TRUE(add(8, 80));
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(GridViewTest, ANodeIsScaledIntoItsBoxAndCentred) {
    const float cellW = grid->getCellWidth();
    const float cellH = grid->getCellHeight();
    // Read once for both rows: the taller item needs 4 * 63.6 + 4 = 258.4, well below the view's
    // 624, so the inner height is expected to stay the same.
    const float innerH = grid->getInnerContainerSize().height;
    const struct {
        int width;
        int height;
    } cases[] = {{4, 4}, {1, 2}}; // a 2:1 tile in a box too tall, then in one too wide
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        grid->removeAll();
        ASSERT_TRUE(add(c.width, c.height));
        // y runs upwards while row 0 is at the top, so the box's lower edge is found by going down
        // from the inner height by the item's height and the margin of 2.
        const engine::Rect box{2, innerH - c.height * cellH - 2, c.width * cellW, c.height * cellH};
        const engine::Rect drawn = grid->getItems()[0].node->getBoundingBox();
        // The smaller scale decides, so that the whole tile fits. For 4 x 4 cells the box is 318
        // by 254.4: 318 / 100 = 3.18 is less than 254.4 / 50 = 5.088, so the width is filled and
        // the height comes to 159.
        const bool fillsWidth = c.width * cellW / 100 < c.height * cellH / 50;
        EXPECT_NEAR(fillsWidth ? drawn.size.width : drawn.size.height, fillsWidth ? box.size.width : box.size.height,
                    1e-3);
        EXPECT_NEAR(drawn.getMidX(), box.getMidX(), 1e-3);
        EXPECT_NEAR(drawn.getMidY(), box.getMidY(), 1e-3);
    }
}

} // namespace
} // namespace ui_kit_test
