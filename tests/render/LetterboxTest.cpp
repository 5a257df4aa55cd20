/*
 * Checks how Letterbox fits a design into a window, with bars filling what is left over. The first
 * test compares picture size and origin over a table of windows, the second maps window points
 * through one box with bars at its sides.
 */
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Size;
using engine::Vec2;

TEST(Letterbox, ThePictureKeepsTheDesignsShapeCentredInAnyWindow) {
    // For 480 x 1000 the scale is the smaller of 480 / 640 = 0.75 and 1000 / 960 = 1.04, so the
    // picture is 480 x 720 and (1000 - 720) / 2 = 140 remains below and above it.
    const struct {
        Size window, design, picture;
        Vec2 origin;
    } cases[] = {
        {{640, 960}, {640, 960}, {640, 960}, {0, 0}},
        {{1280, 960}, {640, 960}, {640, 960}, {320, 0}},
        {{480, 1000}, {640, 960}, {480, 720}, {0, 140}},
        {{301, 451}, {640, 960}, {301, 451}, {0, 0}}, // rounding never asks for a pixel too many
        {{500, 500}, {0, 0}, {500, 500}, {0, 0}},     // no design yet: the whole window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        const Letterbox box = Letterbox::fit(c.window, c.design);
        EXPECT_EQ(box.pictureSize(), c.picture);
        EXPECT_EQ(box.pictureOrigin(), c.origin);
    }
}

TEST(Letterbox, WindowPointsMapIntoThePictureAndOffTheBarsToItsEdge) {
    // The picture spans x from 320 up to but not including 960. Inside it 420 maps to 420 - 320 =
    // 100; on the bars 10 is held at 0 and 1270 at 640.
    const Letterbox box = Letterbox::fit({1280, 960}, {640, 960});
    EXPECT_TRUE(box.contains({320, 0}));
    EXPECT_FALSE(box.contains({319, 500}));
    EXPECT_FALSE(box.contains({960, 500}));
    EXPECT_EQ(box.toPicture({420, 100}), Vec2(100, 100));
    EXPECT_EQ(box.toPicture({10, 100}), Vec2(0, 100));
    EXPECT_EQ(box.toPicture({1270, 100}), Vec2(640, 100));
}

} // namespace
