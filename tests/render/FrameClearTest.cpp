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
    Color4B left;  // at (100, 700)
    Color4B right; // at (500, 700)
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

constexpr Color4B kClear{0, 0, 255, 255};

RefPtr<LayerColor> screen(const Color4B& color) { return LayerColor::create(color, 640, 960); }

// 4 x 4 and opaque, stretched over the whole design.
RefPtr<Sprite> screenPicture(uint8_t opacity) {
    auto picture = Sprite::create("quadrants.png");
    picture->setAnchorPoint({0, 0});
    picture->setScale(160, 240);
    picture->setOpacity(opacity);
    return picture;
}

class FrameClearTest : public RenderTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(FrameClearTest, WhatTheFrameDoesNotCoverShowsTheClearColour) {
    renderer.setClearColor(kClear);
    auto before = screen(kWhite);
    scene->addChild(before);
    render();
    before->removeFromParent();

    GetParam().build(*scene);
    render();
    EXPECT_EQ(at({100, 700}), GetParam().left);
    EXPECT_EQ(at({500, 700}), GetParam().right);
}

const ClearCase kClearCases[] = {
    {"NothingDrawn", [](Scene&) {}, kClear, kClear},
    {"OpaqueScreen", [](Scene& s) { s.addChild(screen(kRed)); }, kRed, kRed},
    {"HalfTheScreen", [](Scene& s) { s.addChild(LayerColor::create(kRed, 320, 960)); }, kRed, kClear},
    {"TranslucentScreen",
     [](Scene& s) {
         s.addChild(screen({255, 0, 0, 128}));
     },
     {128, 0, 127, 255},
     {128, 0, 127, 255}},
    {"OpaqueScreenThroughAClip",
     [](Scene& s) {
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

} // namespace
