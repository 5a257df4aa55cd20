#pragma once

#include "LineCount.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"

#include <string>

namespace test_support {

// The fixture files of one engine module's tests ("2d", "ui"), ending in a slash.
inline std::string engineFixtureFolder(const char* module) {
    return std::string(LUMORA_TEST_ROOT) + "/fixtures/" + module + "/";
}

// File lookups find only the folder's files, and no texture or sprite frame of an earlier
// test is left in the caches.
inline void lookUpOnlyIn(const std::string& folder) {
    engine::FileUtils::getInstance().setSearchPaths({folder});
    engine::TextureCache::getInstance().removeAllTextures();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
}

} // namespace test_support
