#pragma once

#include "core/LocalLabelReader.h"
#include "core/Strings.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_kit_test {

inline const std::string kFixtures = LUMORA_TEST_ROOT "/fixtures/ui_kit";

// A running empty scene on the manual clock. The fixture folder comes first, so its small
// strings table stands in for the shipped one; the shipped layouts and the placeholder art
// come after it. Every test starts in English.
class UiKitTest : public ::testing::Test {
protected:
    UiKitTest() {
        engine::FileUtils::getInstance().setSearchPaths({kFixtures, LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        LocalLabelReader::registerWithLoader();
        Strings::instance().loadFromText("en", engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
        host.run(scene);
    }

    // The fixture panel, added to the scene.
    engine::ui::Widget* loadPanel() {
        auto panel = engine::ui::LayoutReader::load("Panel.json");
        EXPECT_TRUE(panel) << "Panel.json did not load";
        if (!panel)
            return nullptr;
        scene->addChild(panel);
        return panel;
    }

    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }

    engine::HeadlessHost host;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

// Touch phases a callback received, as "began", "moved", "ended", "canceled".
struct PhaseLog {
    engine::ui::Widget::TouchCallback callback() {
        return [this](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
            static const char* const names[] = {"began", "moved", "ended", "canceled"};
            phases.push_back(names[static_cast<int>(type)]);
        };
    }
    std::vector<std::string> phases;
};

} // namespace ui_kit_test
