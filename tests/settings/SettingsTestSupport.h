#pragma once

#include "ClientPackets.h"
#include "FakeDevice.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "TextInput.h"
#include "core/Loading.h"
#include "core/PlatformBridge.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "lobby/LobbySetting.h"
#include "lobby/SceneLogin.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/io/UserDefault.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settings_test {

using test_support::FakeDevice;
using test_support::Packet;

// A logged-in player in a scene holding the settings panel: the gate open on the fake
// server, the shipped strings and layouts, a settings store of its own, in English.
class SettingsTest : public test_support::GatePlayerTest {
protected:
    SettingsTest() : GatePlayerTest("lumora-settings") {
        PlatformBridge::setInstance(&device);
        host.run(scene);
    }
    ~SettingsTest() override {
        SceneLogin::forgetScene();
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        PlatformBridge::setInstance(nullptr);
    }

    // A new panel in the scene, as the lobby builds it.
    void openPanel() {
        if (panel)
            panel->removeFromParent();
        panel = LobbySetting::create();
        scene->addChild(panel);
        host.frame();
    }
    void leave() {
        panel->removeFromParent();
        host.frame();
    }

    void type(const char* name, const std::string& typed) { test_support::typeInto(host, name, typed); }
    // What a text or a text field shows.
    std::string shown(const std::string& path) const {
        if (const auto* field = dynamic_cast<engine::ui::TextField*>(host.find(path)))
            return field->getDisplayedText();
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<missing " + path + ">";
    }
    static bool inputEnabled() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

    FakeDevice device;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<LobbySetting> panel;
};

} // namespace settings_test
