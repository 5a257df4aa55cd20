/*
 * Common ground of the render tests: named colours, a comparison that allows for rounding, and the
 * RenderTest fixture. A test adds nodes to the running scene, calls render, and then reads the
 * picture back through at or drawnPixelCount; a later change to the scene shows after another
 * render.
 */
#pragma once

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace engine {
// The casts make the channels print as numbers and not as characters. It stands in the colour's
// own namespace so that gtest finds it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace engine

namespace render_test {

inline std::string fixtureFolder() { return std::string(LUMORA_TEST_ROOT) + "/fixtures/render/"; }

constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};

// Bilinear sampling and blending round, so a channel may be off by 2.
inline bool near(const engine::Color4B& a, const engine::Color4B& b) {
    // The channels become int before the subtraction, so 1 - 3 is -2 and counts as near. Alpha
    // takes no part.
    constexpr int kTolerance = 2;
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

// A running empty scene on a black picture the size of the frame, with file lookups in the
// render fixtures and empty caches.
class RenderTest : public ::testing::Test {
protected:
    // The caches are singletons and outlive a test, so they are emptied for each one; a picture
    // loaded earlier could be reused otherwise. The renderer is fitted last, when the host already
    // has its frame and scene.
    explicit RenderTest(engine::Size frameSize = {640, 960}) : host(frameSize) {
        engine::FileUtils::getInstance().setSearchPaths({fixtureFolder()});
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        host.run(scene);
        renderer.fitToDirector();
    }

    void render() { renderer.renderScene(*scene); }

    // The pixel under a design point.
    engine::Color4B at(const engine::Vec2& design) const {
        // Design y points up and pixel rows count down. At scale 0.5 with 480 rows, (100, 200)
        // reads column 50 and row 480 - 100 = 380. A y of 0 would give row 480, one past the last,
        // so points must lie above the bottom edge.
        const float scale = renderer.getViewScale();
        return renderer.pixelAt(static_cast<int>(std::floor(design.x * scale)),
                                static_cast<int>(std::floor(renderer.getPixelsHigh() - design.y * scale)));
    }

    // Compares with ==, so unlike near it counts a pixel that is off by one.
    int drawnPixelCount(const engine::Color4B& background = kBlack) const {
        int count = 0;
        for (int y = 0; y < renderer.getPixelsHigh(); ++y) {
            for (int x = 0; x < renderer.getPixelsWide(); ++x)
                count += renderer.pixelAt(x, y) == background ? 0 : 1;
        }
        return count;
    }

    // Declared first, so it is built before the scene and the renderer and destroyed after them.
    engine::HeadlessHost host;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::SdlRenderer renderer;
};

} // namespace render_test
