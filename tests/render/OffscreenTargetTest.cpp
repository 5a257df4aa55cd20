/*
 * Checks that OffscreenTarget writes the running scene to a PNG, with either renderer, and gives a
 * reason when it cannot. The scene comes from RenderTest, and the written file is loaded again
 * through Texture2D, so what is compared is the saved picture and not a renderer's own pixels.
 */
#include "RenderTestSupport.h"
#include "TemporaryFolder.h"

#include "engine/base/LayerColor.h"
#include "engine/render/OffscreenTarget.h"

using namespace engine;
using namespace render_test;

namespace {

class OffscreenTargetTest : public RenderTest {
protected:
    // Half the default frame on each side, so a picture written at the design size instead of the
    // frame size would fail.
    OffscreenTargetTest() : RenderTest({320, 480}) {}

    test_support::TemporaryFolder folder{"lumora-render"};
};

// The parameter picks the renderer: true asks the target for the GPU, false leaves it as it was
// made.
class OffscreenRendererTest : public OffscreenTargetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OffscreenRendererTest, WritesTheRunningSceneAsAPngAtTheFrameSize) {
    auto layer = LayerColor::create({0, 0, 255, 255}, 100, 960);
    scene->addChild(layer);

    OffscreenTarget target;
    std::string error;
    // Has to come before writePng, which draws with whatever the target is set to by then.
    if (GetParam())
        ASSERT_TRUE(target.useGpu(error)) << error;
    const std::string path = folder / "shot.png";
    ASSERT_TRUE(target.writePng(path)) << target.lastError();

    auto written = Texture2D::createWithFile(path);
    ASSERT_NE(written, nullptr);
    const PixelView pixels = written->getPixels();
    ASSERT_NE(pixels.data, nullptr);
    EXPECT_EQ(pixels.width, 320);
    EXPECT_EQ(pixels.height, 480);
    // At half scale the layer covers the 50 leftmost pixel columns.
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = pixels.data + y * pixels.pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // The layer is 100 design points wide and 100 * 0.5 = 50, so column 49 is its last and column
    // 50 already shows the background.
    EXPECT_EQ(pixel(49, 240), kBlue);
    EXPECT_EQ(pixel(50, 240), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Renderers, OffscreenRendererTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Gpu" : "Software"; });

TEST_F(OffscreenTargetTest, ReportsWhyNoPictureWasWritten) {
    OffscreenTarget target;
    EXPECT_FALSE(target.writePng(folder / "missing_folder/shot.png"));
    EXPECT_NE(target.lastError().find("cannot write"), std::string::npos) << target.lastError();

    // Leaves the director without a running scene. The folder itself exists this time, so the
    // error must name the scene and not the file.
    host.director().reset();
    EXPECT_FALSE(target.writePng(folder / "shot.png"));
    EXPECT_EQ(target.lastError(), "no scene is running");
}

} // namespace
