/*
 * Hands the renderer input that has no visible result, such as empty areas, NaN or infinite
 * transforms, undecodable pictures and stray clip calls, and expects an untouched picture. Each
 * case is a function in a table, run by the one parameterized test on a fixture of its own. An
 * ordinary rectangle drawn afterwards shows that the case left no state behind that stops or cuts
 * later drawing.
 */
#include "RenderTestSupport.h"

#include "engine/2d/Sprite.h"

#include <functional>
#include <limits>

using namespace engine;
using namespace render_test;

namespace {

// Every ordered comparison with NaN is false, so a bounds test that rejects only what lies outside
// lets it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Moves shapes to (100, 100) without scaling. The closing rectangle is visible there, so a count
// of 0 cannot come from having aimed off the picture.
const AffineTransform kPlaced{1, 0, 0, 1, 100, 100};

struct DegenerateCase {
    const char* name;
    std::function<void(Scene&, SdlRenderer&, Texture2D&)> draw;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct; otherwise failures print the raw bytes.
void PrintTo(const DegenerateCase& c, std::ostream* out) { *out << c.name; }

class DegenerateDrawingTest : public RenderTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateDrawingTest, DrawsNothingAndGoesOn) {
    Texture2D* texture = TextureCache::getInstance().addImage("quadrants.png");
    ASSERT_NE(texture, nullptr);
    // The scene is still empty here, so the pixel count starts from a cleared picture.
    render();
    GetParam().draw(*scene, renderer, *texture);
    EXPECT_EQ(drawnPixelCount(), 0);

    // The renderer still draws normally afterwards.
    renderer.fillRect(kPlaced, {0, 0, 10, 10}, kRed);
    // 10 x 10 at scale 1 is 100 pixels; a clip left open by the case could make it fewer.
    EXPECT_EQ(drawnPixelCount(), 100);
}

const DegenerateCase kDegenerateCases[] = {
    {"MissingPictureFile",
     [](Scene& s, SdlRenderer& r, Texture2D&) {
         s.addChild(Sprite::create("no_such_picture.png"));
         r.renderScene(s);
     }},
    // The header promises 4 x 4 pixels; there are none behind it.
    {"PictureThatDoesNotDecode",
     [](Scene& s, SdlRenderer& r, Texture2D&) {
         auto sprite = Sprite::create("truncated.png");
         sprite->setPosition(100, 100);
         sprite->setScale(10);
         s.addChild(sprite);
         r.renderScene(s);
     }},
    {"ZeroSizeSource",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         r.drawTexture(t, {0, 0, 0, 4}, false, kPlaced, {0, 0, 40, 40}, kWhite, false, false);
     }},
    {"ZeroSizeDestination",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         r.drawTexture(t, {0, 0, 4, 4}, false, kPlaced, {0, 0, 40, 0}, kWhite, false, false);
     }},
    {"SourceOutsideThePicture",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         r.drawTexture(t, {100, 100, 4, 4}, false, kPlaced, {0, 0, 40, 40}, kWhite, false, false);
     }},
    {"NotANumberInTheTransform",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         r.drawTexture(t, {0, 0, 4, 4}, false, {kNaN, 0, 0, 1, 100, 100}, {0, 0, 40, 40}, kWhite, false, false);
         r.fillRect({1, 0, 0, 1, kNaN, 0}, {0, 0, 40, 40}, kRed);
         r.fillPolygon({1, 0, 0, 1, 0, kNaN}, {{0, 0}, {40, 0}, {0, 40}}, kRed);
     }},
    {"InfiniteScale",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         // Infinity times 0 is NaN, so the corner at 0 becomes NaN while the one at 40 becomes
         // infinite.
         r.drawTexture(t, {0, 0, 4, 4}, false, {kInfinity, 0, 0, kInfinity, 0, 0}, {0, 0, 40, 40}, kWhite, false,
                       false);
         r.fillRect({kInfinity, 0, 0, 1, 0, 0}, {0, 0, 40, 40}, kRed);
     }},
    {"FarOutsideThePicture",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         // These coordinates are far beyond the range of int, and converting such a float to int
         // is undefined in C++, so they have to be cut off while still floating point.
         r.drawTexture(t, {0, 0, 4, 4}, false, {1, 0, 0, 1, 1e30f, -1e30f}, {0, 0, 40, 40}, kWhite, false, false);
         r.fillRect({1e20f, 0, 0, 1e20f, 0, 0}, {1, 1, 1, 1}, kRed);
     }},
    {"PolygonsWithoutArea",
     [](Scene&, SdlRenderer& r, Texture2D&) {
         r.fillPolygon(kPlaced, {{0, 0}, {40, 40}}, kRed);
         // All three points lie on the line y = x, so there are enough corners for a polygon but
         // no area.
         r.fillPolygon(kPlaced, {{0, 0}, {20, 20}, {40, 40}}, kRed);
         r.fillPolygon(kPlaced, {}, kRed);
     }},
    {"FullyTransparentColour",
     [](Scene&, SdlRenderer& r, Texture2D& t) {
         r.fillRect(kPlaced, {0, 0, 40, 40}, {255, 0, 0, 0});
         r.drawTexture(t, {0, 0, 4, 4}, false, kPlaced, {0, 0, 40, 40}, {255, 255, 255, 0}, false, false);
     }},
    {"ClipCallsOutOfOrder",
     [](Scene&, SdlRenderer& r, Texture2D&) {
         r.endClip();
         r.beginClipContent();
         r.endClip();
     }},
};

INSTANTIATE_TEST_SUITE_P(Draws, DegenerateDrawingTest, ::testing::ValuesIn(kDegenerateCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
