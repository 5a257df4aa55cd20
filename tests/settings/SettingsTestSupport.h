#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeDevice.h"
#include "FakeGate.h"
#include "LoggedInPlayerTest.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "SettingsStore.h"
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
class SettingsTest : public test_support::LoggedInPlayerTest {
protected:
    static constexpr const char* kNoBox = test_support::kNoBox;

    SettingsTest() {
        PlatformBridge::setInstance(&device);
        PreHandlers::install();
        host.run(scene);
    }
    ~SettingsTest() override {
        SceneLogin::forgetScene();
        Loading::hide(nullptr);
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

    void fromServer(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                    const google::protobuf::Message* body = nullptr) {
        gate.send(id1, id2, code, body);
    }
    std::vector<Packet> sent() { return gate.sent(); }

    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    // As the input method does it: attach, type, detach.
    void type(const char* name, const std::string& typed) {
        auto* target = dynamic_cast<engine::ui::TextField*>(host.find(name));
        ASSERT_TRUE(target) << name;
        target->attachWithIME();
        target->insertText(typed);
        target->detachWithIME();
    }
    // What a text or a text field shows.
    std::string shown(const std::string& path) const {
        if (const auto* field = dynamic_cast<engine::ui::TextField*>(host.find(path)))
            return field->getDisplayedText();
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<missing " + path + ">";
    }
    bool enabled(const std::string& path) const {
        const auto* widget = dynamic_cast<engine::ui::Widget*>(host.find(path));
        return widget && widget->isEnabled();
    }
    bool visible(const std::string& path) const {
        const engine::Node* node = host.find(path);
        return node && node->isVisibleInTree();
    }
    std::string messageBox() const { return test_support::messageBoxText(host); }
    void answer(bool ok) { tap(ok ? "Message/BtnOK" : "Message/BtnCancel"); }
    static bool inputEnabled() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
    static std::string text(const char* key) { return Strings::instance().val(key); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

    FakeDevice device;
    engine::HeadlessHost host;
    test_support::SettingsStore store{"lumora-settings"};
    test_support::ClientResources resources;
    test_support::FakeGate gate{host};
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<LobbySetting> panel;
};

} // namespace settings_test
