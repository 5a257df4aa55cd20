/*
 * Renders two frames in a row and checks that nothing of the first survives in the second. One
 * group replaces a white screen by various scenes, another removes a single drawing, and the last
 * changes only the clear colour. The first render is essential in all of them: without it there
 * would be no old pixels to find.
 */
#include "RenderTestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LayerColor.h"

#include <functional>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// A frame leaves the clear out only when its first drawing hides the whole picture; whatever
// else it draws must find the clear colour, never the frame before.
struct ClearCase {
    const char* name;
    std::function<void(Scene&)> build;
    // The two points lie on either side of x = 320, the middle of the design, and both in its
    // upper half, where the test picture is red and green.
    Color4B left;  // at (100, 700)
    Color4B right; // at (500, 700)
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

constexpr Color4B kClear{0, 0, 255, 255};

RefPtr<LayerColor> screen(const Color4B& color) { return LayerColor::create(color, 640, 960); }

// 4 x 4 and opaque, stretched over the whole design.
RefPtr<Sprite> screenPicture(uint8_t opacity) {
    // Anchored at its lower left corner, the picture grows from 4 x 4 to 4 * 160 = 640 by 4 * 240
    // = 960.
    auto picture = Sprite::create("quadrants.png");
    picture->setAnchorPoint({0, 0});
    picture->setScale(160, 240);
    picture->setOpacity(opacity);
    return picture;
}

class FrameClearTest : public RenderTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(FrameClearTest, WhatTheFrameDoesNotCoverShowsTheClearColour) {
    renderer.setClearColor(kClear);
    // White is expected in no case, so pixels left over from this frame show up, unmixed or
    // blended.
    auto before = screen(kWhite);
    scene->addChild(before);
    render();
    before->removeFromParent();

    GetParam().build(*scene);
    render();
    EXPECT_EQ(at({100, 700}), GetParam().left);
    EXPECT_EQ(at({500, 700}), GetParam().right);
}

// The half screen ends at x = 320, so the right point must show the clear colour. The faded
// picture covers everything yet still needs the clear, because it blends with what lies beneath.
const ClearCase kClearCases[] = {
    {"NothingDrawn", [](Scene&) {}, kClear, kClear},
    {"OpaqueScreen", [](Scene& s) { s.addChild(screen(kRed)); }, kRed, kRed},
    {"HalfTheScreen", [](Scene& s) { s.addChild(LayerColor::create(kRed, 320, 960)); }, kRed, kClear},
    {"TranslucentScreen",
     [](Scene& s) {
         // Red at opacity 128 over the blue clear colour gives 128 red and 127 blue. Over the old
         // white screen it would give (255, 127, 127).
         s.addChild(screen({255, 0, 0, 128}));
     },
     {128, 0, 127, 255},
     {128, 0, 127, 255}},
    {"OpaqueScreenThroughAClip",
     [](Scene& s) {
         // The layer is as large as the screen, but the stencil lets only x below 320 through, so
         // its size alone must not count as covering the picture.
         auto stencil = DrawNode::create();
         stencil->drawSolidRect({0, 0}, {320, 960}, {1, 1, 1, 1});
         auto clip = ClippingNode::create(stencil);
         clip->addChild(screen(kRed));
         s.addChild(clip);
     },
     kRed, kClear},
    // quadrants.png: red top-left, green top-right.
    {"OpaquePicture", [](Scene& s) { s.addChild(screenPicture(255)); }, kRed, kGreen},
    {"FadedPicture", [](Scene& s) { s.addChild(screenPicture(128)); }, {128, 0, 127, 255}, {0, 128, 127, 255}},
};

INSTANTIATE_TEST_SUITE_P(Frames, FrameClearTest, ::testing::ValuesIn(kClearCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame clears only what the frame before it drew, so every kind of drawing must count
// towards that: whatever drew at (200, 500) one frame is gone the next, which draws elsewhere.
struct LeftoverCase {
    const char* name;
    std::function<RefPtr<Node>()> make;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.name; }

class LeftoverTest : public RenderTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, WhatTheFrameBeforeDrewIsClearedAway) {
    renderer.setClearColor(kClear);
    auto elsewhere = LayerColor::create(kGreen, 20, 20);
    // Covers 500 to 520 by 100 to 120, well away from the point under test, so the second frame
    // draws something without hiding what should have been cleared.
    elsewhere->setPosition(500, 100);
    scene->addChild(elsewhere);
    auto before = GetParam().make();
    scene->addChild(before);
    render();
    // If the drawing missed this point, the check after the second frame would pass without
    // testing anything.
    ASSERT_NE(at({200, 500}), kClear);

    before->removeFromParent();
    render();
    EXPECT_EQ(at({200, 500}), kClear);
    EXPECT_EQ(at({510, 110}), kGreen);
}

// A square of 40 units centred on (200, 500), given directly in scene coordinates, so the node
// itself stays at the origin. The border width is 0.
RefPtr<Node> square(const Color4F& color) {
    auto node = DrawNode::create();
    node->drawPolygon({{180, 480}, {220, 480}, {220, 520}, {180, 520}}, color, 0, color);
    return node;
}

const LeftoverCase kLeftoverCases[] = {
    {"ColourLayer",
     [] {
         auto layer = LayerColor::create(kRed, 40, 40);
         layer->setPosition(180, 480);
         return RefPtr<Node>(layer);
     }},
    {"Polygon",
     [] {
         return square({1, 0, 0, 1});
     }},
    {"TurnedPicture",
     [] {
         // 4 x 4 at scale 10 is 40 units wide; turned by 30 degrees it spans 40 * (cos 30 + sin
         // 30), about 55.
         auto picture = Sprite::create("quadrants.png");
         picture->setPosition(200, 500);
         picture->setScale(10);
         picture->setRotation(30);
         return RefPtr<Node>(picture);
     }},
    {"PictureThroughAClip",
     [] {
         auto stencil = DrawNode::create();
         stencil->drawSolidRect({150, 450}, {250, 550}, {1, 1, 1, 1});
         auto clip = ClippingNode::create(stencil);
         clip->addChild(square({0, 0, 1, 1}));
         // The square below has the clear colour itself, so it is this picture, 16 units wide at
         // scale 4, that makes the point differ from the clear colour in the first frame.
         auto picture = Sprite::create("quadrants.png");
         picture->setPosition(200, 500);
         picture->setScale(4);
         clip->addChild(picture);
         return RefPtr<Node>(clip);
     }},
};

INSTANTIATE_TEST_SUITE_P(Frames, LeftoverTest, ::testing::ValuesIn(kLeftoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ClearColourTest : public RenderTest {};

// The scene is the same in both frames and never draws at (300, 500). A clear limited to what the
// last frame drew would leave that point in the old blue, so a new colour must force a full clear.
TEST_F(ClearColourTest, ANewColourFillsTheWholePicture) {
    auto corner = LayerColor::create(kRed, 20, 20);
    scene->addChild(corner);
    renderer.setClearColor(kClear);
    render();
    renderer.setClearColor(kGreen);
    render();
    EXPECT_EQ(at({300, 500}), kGreen);
    EXPECT_EQ(at({10, 10}), kRed);
}

} // namespace
