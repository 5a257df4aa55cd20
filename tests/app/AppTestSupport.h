#pragma once

#include "core/Loading.h"
#include "core/SceneSplash.h"

#include "engine/io/DeviceLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

// A headless host that finds the resource pack and the placeholder art, and leaves no hook,
// indicator or language choice behind for the next test.
class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(engine::Size frameSize = {640, 960}) : host(frameSize) {
        engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    }
    ~AppFixture() override {
        Loading::hide(nullptr);
        SceneSplash::onFinished = nullptr;
        engine::DeviceLanguage::setOverride("");
    }

    double now() { return host.clock().now(); }

    engine::HeadlessHost host;
};
