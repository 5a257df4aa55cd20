/*
 * Draws each scene of drawCases with SdlRenderer and again with GlRenderer and requires the two
 * pictures to agree within the tolerance of PictureDifference. The software picture is the
 * reference, and the probes of the cases are not read here.
 */
#include "GlTestSupport.h"
#include "RenderScenes.h"
#include "RenderTestSupport.h"

#include "engine/render/GlRenderer.h"

using namespace engine;
using namespace render_test;

namespace {

class RendererComparisonTest : public RenderTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RendererComparisonTest, TheGpuDrawsWhatTheSoftwareDraws) {
    // Ends the test with the reason when there is no GL context, before a GlRenderer is made.
    ASSERT_NE(GlEnvironment::context(), nullptr) << GlEnvironment::error();
    GetParam().build(*scene);
    // Advanced once, ahead of both draws, so that both show the same moment; it also gives the
    // particle scene time to emit.
    host.advance(0.1);
    render();
    GlRenderer gl;
    gl.fitToDirector();
    gl.renderScene(*scene);

    const PictureDifference difference = PictureDifference::between(renderer, gl);
    EXPECT_TRUE(difference.withinTolerance()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RendererComparisonTest, ::testing::ValuesIn(drawCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
