/*
 * Builds each drawing case's scene, advances the host by 0.1, renders once and compares the pixel
 * at each probe's design position with the colour expected there, within the tolerance that near
 * allows.
 */
#include "RenderScenes.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace render_test;

namespace {

class SceneDrawingTest : public RenderTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SceneDrawingTest, PixelsShowWhatTheSceneHoldsWhereItHoldsIt) {
    GetParam().build(*scene);
    host.advance(0.1);
    render();
    for (const Probe& probe : GetParam().probes) {
        EXPECT_PRED2(near, at(probe.design), probe.expected)
            << "at (" << probe.design.x << ", " << probe.design.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneDrawingTest, ::testing::ValuesIn(drawCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
