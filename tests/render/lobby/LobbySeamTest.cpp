/*
 * Draws the opened lobby at several window scales, in software and with GL, and counts the pixels
 * inside each home tile that have the background's colour. The fixture makes the renderer from the
 * test's parameter, and drawAtScale has to run before any pixel is read, since it opens the lobby,
 * sizes the renderer and draws. A separate test draws one and the same lobby frame with both
 * renderers and compares the two pictures.
 */
#include "../../lobby/LobbyTestSupport.h"

#include "room/GameType.h"

#include "../GlTestSupport.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace lobby_test {
namespace {

// The home grid's tiles are nine-slice pictures stretched to a size that puts the joins
// between their pieces on fractional pixels at most window scales; a pixel on a join that
// neither piece claims shows the lobby's background through the tile.
enum class Kind { Software, Gl };

// GoogleTest finds this through argument-dependent lookup and so prints the parameter as a word in
// its messages.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Software ? "software" : "GL"); }

class LobbySeamTest : public LobbyTest, public ::testing::WithParamInterface<std::tuple<Kind, float>> {
protected:
    // The order counts: the director gets its frame size first, a host frame runs at that size,
    // and only then does the renderer fit itself to the director and draw. A scale of 0.75 asks
    // for a 480 x 720 frame.
    void drawAtScale(float scale) {
        openLobby();
        engine::Director::getInstance().setFrameSize({640 * scale, 960 * scale});
        host.frame();
        renderer->fitToDirector();
        renderer->renderScene(*host.scene());
    }

    // Gives null when there is no GL context, so that the test can report the reason instead of
    // building a GlRenderer without one.
    static std::unique_ptr<engine::FrameRenderer> make(Kind kind) {
        if (kind == Kind::Software)
            return std::make_unique<engine::SdlRenderer>();
        if (!render_test::GlEnvironment::context())
            return nullptr;
        return std::make_unique<engine::GlRenderer>();
    }

    // Design y counts from the bottom and pixel rows from the top. At a view scale of 0.5 and 480
    // rows, the design point (480, 200) is pixel (240, 380).
    engine::Color4B pixelUnder(const engine::Vec2& design) const {
        const float scale = renderer->getViewScale();
        return renderer->pixelAt(static_cast<int>(design.x * scale),
                                 static_cast<int>(renderer->getPixelsHigh() - design.y * scale));
    }

    // Pixels inside the tile's box, away from its rounded corners and border, that show
    // `background`.
    int backgroundPixelsInside(engine::Node& tile, const engine::Color4B& background) const {
        constexpr float kMargin = 12;
        const engine::Rect box = tile.getWorldBoundingBox();
        const float scale = renderer->getViewScale();
        const int height = renderer->getPixelsHigh();
        // The bounds round inwards and the loops stop short of x1 and y1, so only pixels wholly
        // inside the shrunken box count. The top row comes from the box's largest y because rows
        // run downwards. A box smaller than its margins leaves an empty range and a count of 0.
        const int x0 = static_cast<int>(std::ceil((box.getMinX() + kMargin) * scale));
        const int x1 = static_cast<int>(std::floor((box.getMaxX() - kMargin) * scale));
        const int y0 = static_cast<int>(std::ceil(height - (box.getMaxY() - kMargin) * scale));
        const int y1 = static_cast<int>(std::floor(height - (box.getMinY() + kMargin) * scale));
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                count += looksLike(renderer->pixelAt(x, y), background) ? 1 : 0;
        }
        return count;
    }

    // Alpha is ignored; a channel that is off by 9 is enough to make two colours differ.
    static bool looksLike(const engine::Color4B& a, const engine::Color4B& b) {
        constexpr int kTolerance = 8;
        return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
               std::abs(a.b - b.b) <= kTolerance;
    }

    std::unique_ptr<engine::FrameRenderer> renderer = make(std::get<Kind>(GetParam()));
};

TEST_P(LobbySeamTest, NoBackgroundShowsThroughTheHomeTiles) {
    // Must come before drawAtScale, which uses the renderer without checking it.
    ASSERT_NE(renderer, nullptr) << render_test::GlEnvironment::error();
    const float scale = std::get<float>(GetParam());
    drawAtScale(scale);
    // Below the lowest row of tiles only the lobby's background is drawn.
    const engine::Color4B background = pixelUnder({480, 200});
    const std::pair<const char*, engine::Node*> tiles[] = {
        {"free chips", freeChips()},
        {"slots", main()->findGame(e_game_type_slots)->tile.get()},
        {"baccarat", main()->findGame(e_game_type_baccarat)->tile.get()},
        {"video poker", main()->findGame(e_game_type_videopoker)->tile.get()},
        {"texas hold'em", main()->findGame(e_game_type_texasholdem)->tile.get()},
        {"roulette", main()->findGame(e_game_type_roulette)->tile.get()},
        {"welfare", welfareTile()},
    };
    for (const auto& [name, tile] : tiles) {
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(backgroundPixelsInside(*tile, background), 0) << name << " at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowScales, LobbySeamTest,
                         ::testing::Combine(::testing::Values(Kind::Software, Kind::Gl),
                                            ::testing::Values(0.5f, 0.75f, 1.0f)),
                         [](const auto& info) {
                             const char* kind = std::get<Kind>(info.param) == Kind::Software ? "Software" : "Gl";
                             // Test names may not hold a decimal point, so the scale is written as
                             // a whole percentage: 0.75 in software becomes SoftwarePercent75.
                             return kind + std::string("Percent") +
                                    std::to_string(std::lround(std::get<float>(info.param) * 100));
                         });

using LobbyPictureTest = LobbyTest;

TEST_F(LobbyPictureTest, TheGpuDrawsTheLobbyAsTheSoftwareDoes) {
    ASSERT_NE(render_test::GlEnvironment::context(), nullptr) << render_test::GlEnvironment::error();
    openLobby();
    engine::Director::getInstance().setFrameSize({480, 720});
    host.frame();
    engine::SdlRenderer software;
    engine::GlRenderer gl;
    // No host frame runs between the two drawings, so both show the scene in the same state and a
    // difference comes from the renderers.
    for (engine::FrameRenderer* renderer :
         {static_cast<engine::FrameRenderer*>(&software), static_cast<engine::FrameRenderer*>(&gl)}) {
        renderer->fitToDirector();
        renderer->renderScene(*host.scene());
    }
    const auto difference = render_test::PictureDifference::between(software, gl);
    EXPECT_TRUE(difference.withinTolerance()) << difference;
}

} // namespace
} // namespace lobby_test
