/*
 * Gives the slot tests a scene that moves only when a test steps it. Time is counted in whole
 * frames by frame() and advance(), and now() reads that count, so timing checks do not depend on
 * the speed of the machine running them.
 */
#pragma once

#include "ClientResources.h"
#include "games/slots/Sound.h"

#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slots_test {

using Symbols = SlotsComponent::Symbols;

// A grid written row by row, as the server sends it.
inline Symbols grid(std::initializer_list<int> top, std::initializer_list<int> middle,
                    std::initializer_list<int> bottom) {
    Symbols symbols(top);
    symbols.insert(symbols.end(), middle);
    symbols.insert(symbols.end(), bottom);
    return symbols;
}

// A running scene on the manual clock, with the machine's sounds loaded, for one widget.
class WidgetTest : public ::testing::Test {
protected:
    static constexpr double kFrame = engine::HeadlessHost::kFrame;

    WidgetTest() {
        host.run(scene);
        SlotsComponent::Sound::getInstance().preloadAll();
        // The list of started sounds is read and dropped here, so that soundFiles() reports what
        // the test itself sets off.
        host.audio().takeStarted();
    }
    ~WidgetTest() override { SlotsComponent::Sound::destroy(); }

    std::vector<std::string> soundFiles() {
        std::vector<std::string> files;
        for (const auto& sound : host.audio().takeStarted())
            files.push_back(sound.file);
        return files;
    }
    double now() const { return elapsed; }
    void frame() {
        host.frame();
        elapsed += kFrame;
    }
    void advance(double seconds) {
        const double until = elapsed + seconds;
        // The small slack keeps rounding errors in the summed frame times from adding one frame
        // too many.
        while (elapsed < until - 1e-9)
            frame();
    }

    // Members are destroyed in reverse order, so the host outlives the scene and the resources
    // declared after it.
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    double elapsed = 0;
};

} // namespace slots_test
