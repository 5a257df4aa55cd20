/*
 * Draws two coloured layers in design units and checks, pixel by pixel, where they land for two
 * frame sizes. The red box tests scale and the flipped y axis; the green strip tests how far the
 * visible width reaches.
 */
#include "RenderTestSupport.h"

#include "engine/base/LayerColor.h"

using namespace engine;
using namespace render_test;

namespace {

// The visible width is the frame width divided by the scale: 1080 / 2 = 540 points. Both frames
// are 960 points high.
struct MappingCase {
    const char* name;
    Size frame;
    float pixelsPerPoint;
    float visibleWidth;
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class DesignMappingTest : public RenderTest, public ::testing::WithParamInterface<MappingCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the frame size can
    // already be read here.
    DesignMappingTest() : RenderTest(GetParam().frame) {}
};

// A design rectangle lands on the pixels the view scale and the upward y axis put it on,
// and the visible width reaches the right edge of the picture.
TEST_P(DesignMappingTest, DesignRectanglesLandOnTheirPixels) {
    const MappingCase& c = GetParam();
    auto box = LayerColor::create({255, 0, 0, 255}, 50, 50);
    box->setPosition(100, 200);
    scene->addChild(box);
    auto edge = LayerColor::create({0, 255, 0, 255}, 10, 960);
    edge->setPosition(c.visibleWidth - 10, 0);
    scene->addChild(edge);
    render();

    const SdlRenderer& r = renderer;
    ASSERT_EQ(r.getPixelsWide(), static_cast<int>(c.frame.width));
    ASSERT_EQ(r.getPixelsHigh(), static_cast<int>(c.frame.height));
    EXPECT_FLOAT_EQ(r.getViewScale(), c.pixelsPerPoint);

    // At scale 2 the box covers columns 200 to 299. Design y runs up and pixel rows run down, so
    // its top edge at 250 gives row 1920 - 500 = 1420, and its lower edge at 200 gives last row
    // 1519.
    const float s = c.pixelsPerPoint;
    const int left = static_cast<int>(100 * s);
    const int right = static_cast<int>(150 * s) - 1;
    const int top = static_cast<int>(c.frame.height - 250 * s);
    const int bottom = static_cast<int>(c.frame.height - 200 * s) - 1;
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        EXPECT_EQ(r.pixelAt(x, y), kRed) << x << ", " << y;
    }
    // One pixel beyond each side must be black; with the red corners this fixes every edge
    // exactly.
    for (auto [x, y] : {std::pair{left - 1, top}, {right + 1, top}, {left, top - 1}, {left, bottom + 1}}) {
        EXPECT_EQ(r.pixelAt(x, y), kBlack) << x << ", " << y;
    }
    const int lastColumn = r.getPixelsWide() - 1;
    EXPECT_EQ(r.pixelAt(lastColumn, 0), kGreen);
    EXPECT_EQ(r.pixelAt(lastColumn, r.getPixelsHigh() - 1), kGreen);
    // At scale 2 the strip fills columns 1060 to 1079, so column 1079 - 20 = 1059 is the first one
    // left of it.
    EXPECT_EQ(r.pixelAt(lastColumn - static_cast<int>(10 * s), 0), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Frames, DesignMappingTest,
                         ::testing::Values(MappingCase{"Phone1080x1920", {1080, 1920}, 2, 540},
                                           MappingCase{"Narrow480x960", {480, 960}, 1, 480}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
