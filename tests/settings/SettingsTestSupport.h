#pragma once

#include "ClientPackets.h"
#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/LocalLabelReader.h"
#include "core/PlatformBridge.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "lobby/LobbySetting.h"
#include "lobby/SceneLogin.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace settings_test {

using test_support::Packet;

class FakeDevice : public PlatformBridge {
public:
    static constexpr const char* kId = "device-0001";
    std::string getDeviceID() override { return kId; }
    void iabPurchase(const std::string&, const std::string&) override {}
    bool shareFacebook() override { return false; }
};

// A folder of its own for the settings store, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-settings-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// A logged-in player in a scene holding the settings panel: the gate open on the fake
// server, the shipped strings and layouts, a settings store of its own, in English.
class SettingsTest : public ::testing::Test {
protected:
    static constexpr const char* kGate = "ws://127.0.0.1:7002";
    static constexpr const char* kNoBox = "<no box>";

    SettingsTest() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        files.setWritablePath(folder.path() + "/");
        engine::UserDefault::getInstance().open(folder.path() + "/settings.db");
        LocalLabelReader::registerWithLoader();
        Strings::instance().loadFromText("en", files.getStringFromFile("Strings.txt"));
        PlatformBridge::setInstance(&device);
        PreHandlers::install();
        host.run(scene);
        server->listen(kGate);
        Net::instance().connectGate(kGate);
        host.frame();
        me->reset();
        me->uid = 77;
    }
    ~SettingsTest() override {
        Net::instance().setConnectionEvents({});
        Net::instance().closeGate();
        SceneLogin::forgetScene();
        Loading::hide(nullptr);
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        PlatformBridge::setInstance(nullptr);
        engine::UserDefault::getInstance().close();
    }

    // A new panel in the scene, as the lobby builds it.
    void openPanel() {
        if (panel) panel->removeFromParent();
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
        server->sendBinary(kGate, test_support::packetBytes(id1, id2, code, body));
        host.frame();
    }
    std::vector<Packet> sent() { return test_support::decodePackets(server->takeReceived(kGate)); }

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
        if (const auto* field = dynamic_cast<engine::ui::TextField*>(host.find(path))) return field->getString();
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
    // The message box's text, or kNoBox while none is shown.
    std::string messageBox() const {
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find("Message/Label"));
        return label && label->isVisibleInTree() ? label->getString() : kNoBox;
    }
    void answer(bool ok) { tap(ok ? "Message/BtnOK" : "Message/BtnCancel"); }
    static bool inputEnabled() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
    static std::string text(const char* key) { return Strings::instance().val(key); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

    TemporaryFolder folder;
    FakeDevice device;
    engine::HeadlessHost host;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<LobbySetting> panel;
};

} // namespace settings_test
