/*
 * Checks what sprites, nine-slice sprites, draw nodes and batch nodes send to the renderer. Most
 * tests build a small node tree, run it through a RenderVisitor into a fresh RecordingRenderer and
 * compare the recorded calls, whose index is the drawing order. Source rectangles count y down
 * from the top of the picture while world boxes count y up, so the same slice has different
 * vertical numbers in the two.
 */
#include "TestSupport.h"

#include "engine/2d/DrawNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

using Call = RecordingRenderer::Call;

class SpriteTest : public Fixture2d {
protected:
    // Returns a copy of the calls, since the renderer that recorded them ends with this function.
    // Each draw therefore starts from an empty recording.
    std::vector<Call> draw(Node& node) {
        RecordingRenderer renderer;
        RenderVisitor(renderer).visit(node);
        return renderer.calls();
    }
};

TEST_F(SpriteTest, ASpriteDrawsItsRegionTintedAndFlippedInsideItsBox) {
    auto sprite = Sprite::create("button.png", {10, 5, 20, 10});
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 10}));
    sprite->setPosition(100, 50); // anchored at the centre
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    sprite->setFlippedX(true);
    const auto calls = draw(*sprite);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, fixtureFolder() + "button.png");
    EXPECT_EQ(sprite->getPictureName(), "button.png");
    EXPECT_EQ(calls[0].source, (Rect{10, 5, 20, 10}));
    // The 20 x 10 box is centred on (100, 50), so its lower left corner is at 100 - 10 = 90 and 50
    // - 5 = 45.
    EXPECT_EQ(calls[0].worldBox, (Rect{90, 45, 20, 10}));
    EXPECT_EQ(calls[0].color, (Color4B{255, 0, 0, 128}));
    EXPECT_TRUE(calls[0].flipX);
    EXPECT_FALSE(calls[0].flipY);
}

TEST_F(SpriteTest, SettingAFrameOrTextureReplacesWhatIsShownAndNullEmpties) {
    auto sprite = Sprite::create("button.png");
    Texture2D* blue = TextureCache::getInstance().addImage("blue_6x3.png");
    sprite->setTexture(blue);
    EXPECT_EQ(sprite->getContentSize(), (Size{6, 3}));
    auto frame = SpriteFrame::createWithTexture(blue, {1, 1, 2, 2});
    sprite->setSpriteFrame(frame);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    EXPECT_EQ(sprite->getTextureRect(), (Rect{1, 1, 2, 2}));
    // Null empties the sprite: the size falls to zero instead of keeping the 2 x 2 of the frame
    // before.
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_TRUE(sprite->isEmpty());
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
}

// Corners keep their size, edges stretch one way, the centre both ways.
TEST_F(SpriteTest, NineSliceKeepsTheCornersWhenStretched) {
    auto panel = Scale9Sprite::create("button.png", {5, 4, 30, 12}); // corners 5 x 4
    panel->setAnchorPoint({0, 0});
    // The caps take 5 + 5 of the width and 4 + 4 of the height, which leaves 90 for the middle
    // column and 42 for the middle row. The top row then starts at y = 50 - 4 = 46.
    panel->setPreferredSize({100, 50});
    const auto calls = draw(*panel);
    ASSERT_EQ(calls.size(), 9u);
    const std::vector<std::pair<Rect, Rect>> expected = {
        // source (picture, y down)   destination (node, y up), top row first
        {{0, 0, 5, 4}, {0, 46, 5, 4}},  {{5, 0, 30, 4}, {5, 46, 90, 4}},  {{35, 0, 5, 4}, {95, 46, 5, 4}},
        {{0, 4, 5, 12}, {0, 4, 5, 42}}, {{5, 4, 30, 12}, {5, 4, 90, 42}}, {{35, 4, 5, 12}, {95, 4, 5, 42}},
        {{0, 16, 5, 4}, {0, 0, 5, 4}},  {{5, 16, 30, 4}, {5, 0, 90, 4}},  {{35, 16, 5, 4}, {95, 0, 5, 4}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].source, expected[i].first) << i;
        EXPECT_EQ(calls[i].worldBox, expected[i].second) << i;
    }
}

TEST_F(SpriteTest, NineSliceSmallerThanItsCapsShrinksTheCapsAndDrawsNoCentre) {
    auto panel = Scale9Sprite::create("button.png", {10, 5, 20, 10});
    panel->setAnchorPoint({0, 0});
    // The side caps are 10 wide each, 20 together, and must share a width of 10. The height of 40
    // still holds the 5 + 5 of the top and bottom caps, so three rows of two columns remain, 6
    // calls.
    panel->setContentSize({10, 40});
    const auto calls = draw(*panel);
    float width = 0;
    for (const Call& c : calls) {
        if (c.worldBox.origin.y == 0)
            width += c.worldBox.size.width; // the bottom row
    }
    EXPECT_FLOAT_EQ(width, 10);
    EXPECT_EQ(calls.size(), 6u) << "the middle column has no width left";
}

TEST_F(SpriteTest, NineSliceOfARotatedFrameFindsItsSlicesInTheTurnedRegion) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    // turned.png: upright 8 x 20, kept turned a quarter clockwise at (12, 0) as 20 x 8.
    auto panel = Scale9Sprite::createWithSpriteFrameName("turned.png", {2, 5, 4, 10});
    EXPECT_EQ(panel->getContentSize(), (Size{8, 20}));
    panel->setAnchorPoint({0, 0});
    const auto calls = draw(*panel);
    ASSERT_EQ(calls.size(), 9u);
    // The upright top-left corner (0, 0, 2, 5) lies at the right end of the turned region.
    EXPECT_TRUE(calls[0].rotated);
    // The turned region spans x from 12 to 32, and upright y runs along it from right to left: 32
    // - 0 - 5 = 27. Upright x becomes y, here 0. The size stays upright, 2 x 5, beside the rotated
    // flag. For the bottom-right corner the same rule gives 32 - 15 - 5 = 12 and y = 6.
    EXPECT_EQ(calls[0].source, (Rect{27, 0, 2, 5}));
    EXPECT_EQ(calls[0].worldBox, (Rect{0, 15, 2, 5}));
    // The upright bottom-right corner (6, 15, 2, 5) lies at its left end, two pixels down.
    EXPECT_EQ(calls[8].source, (Rect{12, 6, 2, 5}));
}

TEST_F(SpriteTest, NineSliceOfAMissingPictureIsEmpty) {
    ::testing::internal::CaptureStderr();
    auto panel = Scale9Sprite::create("missing_panel.png", {1, 1, 1, 1});
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(panel->isEmpty());
    // A size alone does not make the panel drawable; without a picture there are no slices to
    // stretch.
    panel->setContentSize({50, 50});
    EXPECT_TRUE(draw(*panel).empty());
}

TEST_F(SpriteTest, DrawingFollowsZOrderAndSkipsHiddenSubtrees) {
    // Each shape's x tells which node drew it.
    const auto shape = [](float x) {
        auto node = DrawNode::create();
        node->drawSolidRect({x, 0}, {x + 1, 1}, {1, 1, 1, 1});
        return node;
    };
    auto root = shape(0);
    auto hidden = shape(3);
    hidden->setVisible(false);
    // Only the parent is told to hide, so a 4 missing from the order shows that hiding covers the
    // subtree.
    hidden->addChild(shape(4));
    root->addChild(shape(2), 1);
    root->addChild(hidden, 0);
    root->addChild(shape(1), -1);
    std::vector<float> order;
    for (const Call& c : draw(*root))
        order.push_back(c.worldBox.origin.x);
    // A child with a negative z is drawn before its parent and the others after it: 1 at z -1, the
    // root 0, then 2 at z 1. The children were added in another order, so insertion order would
    // not pass.
    EXPECT_EQ(order, (std::vector<float>{1, 0, 2}));
}

TEST_F(SpriteTest, ABatchNodeIsAPlainParentHoldingItsTexture) {
    auto batch = SpriteBatchNode::create("button.png");
    EXPECT_EQ(batch->getTexture(), TextureCache::getInstance().getTextureForKey("button.png"));
    batch->addChild(Sprite::createWithTexture(batch->getTexture()));
    // The one call belongs to the child; the batch adds none for its own texture.
    EXPECT_EQ(draw(*batch).size(), 1u);
}

} // namespace
