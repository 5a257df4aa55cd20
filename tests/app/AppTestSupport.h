#pragma once

#include "core/Loading.h"
#include "core/LocalLabelReader.h"
#include "lobby/SceneLogin.h"
#include "net/Net.h"

#include "engine/io/DeviceLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

// A headless host that finds the resource pack and the placeholder art, keeps the login that
// follows the splash off the network, and leaves no connection, indicator or language choice
// behind for the next test.
class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(engine::Size frameSize = {640, 960}) : host(frameSize) {
        engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        // As start-up does: the room layouts translate their labels.
        LocalLabelReader::registerWithLoader();
    }
    ~AppFixture() override {
        Net::instance().setConnectionEvents({});
        Net::instance().closeLogin();
        Net::instance().closeGate();
        SceneLogin::forgetScene();
        Loading::hide(nullptr);
        engine::DeviceLanguage::setOverride("");
    }

    double now() { return host.clock().now(); }
    bool onLoginScene() const { return host.scene() && host.scene()->getDescription() == "SceneLogin"; }

    engine::HeadlessHost host;
    std::shared_ptr<engine::InMemoryServer> servers = engine::InMemoryServer::install();
};
