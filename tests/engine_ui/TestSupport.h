#pragma once

#include "EngineFixtures.h"

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_ui_test {

using test_support::lineCount;

inline std::string fixtureFolder() { return test_support::engineFixtureFolder("ui"); }

// A headless host running an empty scene, with file lookups in the fixtures and empty caches.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        test_support::lookUpOnlyIn(fixtureFolder());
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

} // namespace engine_ui_test
