#pragma once

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine_2d_test {

inline std::string fixtureFolder() { return std::string(LUMORA_TEST_ROOT) + "/fixtures/2d/"; }

// A headless host whose file lookups find the fixtures; the caches start empty.
class Fixture2d : public ::testing::Test {
protected:
    Fixture2d() {
        engine::FileUtils::getInstance().setSearchPaths({fixtureFolder()});
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    engine::HeadlessHost host;
};

inline int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace engine_2d_test
