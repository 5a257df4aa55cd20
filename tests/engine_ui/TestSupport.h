#pragma once

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine_ui_test {

inline std::string fixtureFolder() { return std::string(LUMORA_TEST_ROOT) + "/fixtures/ui/"; }

// A headless host running an empty scene, with file lookups in the fixtures and empty caches.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::FileUtils::getInstance().setSearchPaths({fixtureFolder()});
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        host.run(scene);
    }

    template <class T>
    T* show(const engine::RefPtr<T>& node, int z = 0) {
        scene->addChild(node, z);
        return node.get();
    }

    engine::HeadlessHost host;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

// Touch phases a widget reported, as "began", "moved", "ended", "canceled".
class PhaseLog {
public:
    void watch(engine::ui::Widget* widget) {
        widget->addTouchEventListener([this](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
            static const char* const names[] = {"began", "moved", "ended", "canceled"};
            phases.push_back(names[static_cast<int>(type)]);
        });
    }
    std::vector<std::string> phases;
};

inline int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace engine_ui_test
