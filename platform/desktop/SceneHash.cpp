#include "SceneHash.h"

#include "NodeDump.h"

#include "engine/base/Director.h"

#include <cstdint>
#include <cstdio>

namespace {

// FNV-1a: stable across builds and machines, unlike std::hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string SceneHash::of(const engine::Node& root) {
    const std::string dump = NodeDump::describe(root).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(dump)));
    return text;
}

std::string SceneHash::ofRunningScene() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? of(*scene) : std::string();
}

std::string SceneHash::runningSceneName() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? scene->getDescription() : std::string();
}
