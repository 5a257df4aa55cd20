/*
 * Checks clipping from two sides: the point query that tells whether a spot shows through the
 * clips above a node, and the order of render calls that produces the same effect on screen. A
 * table of cases covers a single clip with different stencils, inversion and alpha thresholds.
 * Separate tests cover nested clips, the recorded calls and the stencil's running state.
 */
#include "TestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

using Kind = RecordingRenderer::Call::Kind;

// HiddenRect is the same shape as Rect but invisible, while None gives a clip no stencil at all.
// Both must behave as a stencil that covers nothing.
enum class Stencil { Rect, HalfAlphaSprite, HiddenRect, None };

struct ClipCase {
    const char* name;
    Stencil stencil;
    // Shows what lies outside the stencil instead of what lies inside.
    bool inverted;
    // At 1 the sprite's whole box counts as stencil; at 0.05 its transparent pixels do not.
    float alphaThreshold;
    Vec2 point; // world
    bool visible;
};

// The clip sits at (100, 100); the stencil shapes cover its local (0..8, 0..4).
RefPtr<Node> makeStencil(Stencil kind) {
    switch (kind) {
    case Stencil::Rect:
    case Stencil::HiddenRect: {
        auto rect = DrawNode::create();
        rect->drawSolidRect({0, 0}, {8, 4}, {1, 1, 1, 1});
        rect->setVisible(kind == Stencil::Rect);
        return rect;
    }
    case Stencil::HalfAlphaSprite: {
        // half_alpha.png: 8 x 4, the left half opaque.
        auto sprite = Sprite::create("half_alpha.png");
        // Puts the sprite's corner on the clip's origin, so that it covers the same local area as
        // the rectangle.
        sprite->setAnchorPoint({0, 0});
        return sprite;
    }
    case Stencil::None: return nullptr;
    }
    return nullptr;
}

// Fixture2d is already a test fixture, so the parameter comes in through the interface class;
// TestWithParam would add a second test base.
class ClippingHitTest : public Fixture2d, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingHitTest, APointIsVisibleOnlyWhereTheClipLetsItThrough) {
    const ClipCase& c = GetParam();
    auto clip = ClippingNode::create(makeStencil(c.stencil));
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.alphaThreshold);
    clip->setPosition(100, 100);
    // An empty node without a size: the query looks at the point and the clips above the node, not
    // at whether the node covers the point.
    auto content = Node::create();
    clip->addChild(content);
    EXPECT_EQ(ClippingNode::isVisibleThroughClipping(content, c.point), c.visible);
}

// Subtract 100 from a point to get the stencil's local coordinates: (102, 102) is (2, 2), inside 8
// x 4, and (110, 102) is (10, 2), outside. For the sprite, x 101 falls at 1 in the opaque half and
// x 106 at 6 in the transparent one. The names become test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClippingHitTest,
    ::testing::Values(ClipCase{"InsideRect", Stencil::Rect, false, 1, {102, 102}, true},
                      ClipCase{"OutsideRect", Stencil::Rect, false, 1, {110, 102}, false},
                      ClipCase{"InvertedInsideRect", Stencil::Rect, true, 1, {102, 102}, false},
                      ClipCase{"InvertedOutsideRect", Stencil::Rect, true, 1, {110, 102}, true},
                      ClipCase{"OpaqueHalf", Stencil::HalfAlphaSprite, false, 0.05f, {101, 102}, true},
                      ClipCase{"TransparentHalf", Stencil::HalfAlphaSprite, false, 0.05f, {106, 102}, false},
                      ClipCase{"TransparentHalfWholeBox", Stencil::HalfAlphaSprite, false, 1, {106, 102}, true},
                      ClipCase{"InvertedTransparentHalf", Stencil::HalfAlphaSprite, true, 0.05f, {106, 102}, true},
                      ClipCase{"InvertedOpaqueHalf", Stencil::HalfAlphaSprite, true, 0.05f, {101, 102}, false},
                      ClipCase{"HiddenStencil", Stencil::HiddenRect, false, 1, {102, 102}, false},
                      ClipCase{"HiddenStencilInverted", Stencil::HiddenRect, true, 1, {102, 102}, true},
                      ClipCase{"NoStencilInverted", Stencil::None, true, 1, {102, 102}, true}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

using ClippingTest = Fixture2d;

TEST_F(ClippingTest, EveryClippingAncestorCountsAndStencilChildrenJoinTheShape) {
    // An inverted clip whose stencil is a holder of two masks, as in a cut-out grid.
    auto holder = Node::create();
    for (float x : {0.0f, 20.0f}) {
        auto mask = DrawNode::create();
        mask->drawSolidRect({x, 0}, {x + 10, 10}, {1, 1, 1, 1});
        holder->addChild(mask);
    }
    // Index 1 is the mask over x 20 to 30.
    holder->getChildren()[1]->setVisible(false);
    auto outer = ClippingNode::create(holder);
    outer->setInverted(true);
    auto window = DrawNode::create();
    window->drawSolidRect({0, 0}, {100, 100}, {1, 1, 1, 1});
    auto inner = ClippingNode::create(window);
    outer->addChild(inner);
    auto content = Node::create();
    inner->addChild(content);

    EXPECT_FALSE(ClippingNode::isVisibleThroughClipping(content, {5, 5})) << "cut away by the visible mask";
    EXPECT_TRUE(ClippingNode::isVisibleThroughClipping(content, {25, 5})) << "the hidden mask cuts nothing";
    // The inverted outer clip lets (150, 5) through, so the refusal comes from the 100 x 100
    // window alone. A point must pass both clips.
    EXPECT_FALSE(ClippingNode::isVisibleThroughClipping(content, {150, 5})) << "outside the inner window";
    EXPECT_TRUE(ClippingNode::isVisibleThroughClipping(outer, {5, 5})) << "a clip does not clip itself";
}

TEST_F(ClippingTest, TheStencilIsDrawnIntoTheMaskBeforeTheClippedChildren) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {8, 4}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(Sprite::create("button.png"));

    RecordingRenderer renderer;
    RenderVisitor(renderer).visit(*clip);
    const auto& calls = renderer.calls();
    // Asserted, not just expected, because the lines below index up to 4.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::BeginClipStencil);
    EXPECT_TRUE(calls[0].inverted);
    EXPECT_FLOAT_EQ(calls[0].alphaThreshold, 0.05f);
    EXPECT_EQ(calls[1].kind, Kind::FillPolygon);
    // The stencil's polygon goes into the mask, not onto the screen; the sprite's draw call below
    // must not carry this flag.
    EXPECT_TRUE(calls[1].intoStencil);
    EXPECT_EQ(calls[2].kind, Kind::BeginClipContent);
    EXPECT_EQ(calls[3].kind, Kind::DrawTexture);
    EXPECT_FALSE(calls[3].intoStencil);
    EXPECT_EQ(calls[3].clipDepth, 1);
    EXPECT_EQ(calls[4].kind, Kind::EndClip);
}

TEST_F(ClippingTest, TheStencilSharesTheClippingNodesLifeCycle) {
    auto scene = Scene::create();
    auto stencil = Node::create();
    auto clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    host.run(scene);
    // The stencil was never added as a child, so the clip itself has to start it on entering the
    // scene and stop it on leaving.
    EXPECT_TRUE(stencil->isRunning());
    auto replacement = Node::create();
    // Swapping while the clip is running must stop the old stencil and start the new one at once.
    clip->setStencil(replacement);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
}

} // namespace
