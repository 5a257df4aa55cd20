#pragma once

#include "ClientPackets.h"
#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/LocalLabelReader.h"
#include "core/PlatformBridge.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "windows/ShopWindow.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace shop_test {

using test_support::Packet;

// The billing side of the platform: it remembers each purchase asked for; the test answers
// through the Java callback as the phone would.
class FakeBilling : public PlatformBridge {
public:
    struct Purchase {
        std::string productId;
        std::string payload;
    };
    std::string getDeviceID() override { return "device-0001"; }
    void iabPurchase(const std::string& productId, const std::string& payload) override {
        purchases.push_back({productId, payload});
    }
    bool shareFacebook() override { return false; }

    std::vector<Purchase> purchases;
};

// A folder of its own for the settings store, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-shop-XXXXXX").string();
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

// A logged-in player (uid 77) on some scene with the gate open on the fake server, the shipped
// strings and layouts, a settings store of its own, and the shop shown and faded in.
class ShopTest : public ::testing::Test {
protected:
    static constexpr const char* kGate = "ws://127.0.0.1:7002";
    static constexpr const char* kNoBox = "<no box>";
    static constexpr std::int32_t kMe = 77;

    ShopTest() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        files.setWritablePath(folder.path() + "/");
        engine::UserDefault::getInstance().open(folder.path() + "/settings.db");
        LocalLabelReader::registerWithLoader();
        Strings::instance().loadFromText("en", files.getStringFromFile("Strings.txt"));
        PlatformBridge::setInstance(&billing);
        PreHandlers::install();
        host.run(scene);
        server->listen(kGate);
        Net::instance().connectGate(kGate);
        host.frame();
        me->reset();
        me->uid = kMe;
    }
    ~ShopTest() override {
        Net::instance().setConnectionEvents({});
        Net::instance().closeGate();
        Loading::hide(nullptr);
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        Utility::_iabConsumeCallback = nullptr;
        PlatformBridge::setInstance(nullptr);
        engine::UserDefault::getInstance().close();
    }

    void open() {
        ShopWindow::show();
        host.advance(0.3);
    }
    ShopWindow* window() const { return ShopWindow::instance(); }

    void fromServer(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                    const google::protobuf::Message* body = nullptr) {
        server->sendBinary(kGate, test_support::packetBytes(id1, id2, code, body));
        host.frame();
    }
    std::vector<Packet> sent() { return test_support::decodePackets(server->takeReceived(kGate)); }

    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    std::string shown(const std::string& path) const {
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<missing " + path + ">";
    }
    bool visible(const std::string& path) const {
        const engine::Node* node = host.find(path);
        return node && node->isVisibleInTree();
    }
    std::string messageBox() const {
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find("Message/Label"));
        return label && label->isVisibleInTree() ? label->getString() : kNoBox;
    }
    void answer(bool ok) { tap(ok ? "Message/BtnOK" : "Message/BtnCancel"); }
    bool waiting() const { return Loading::get(window()) != nullptr; }
    static bool inputEnabled() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
    static std::string text(const char* key) { return Strings::instance().val(key); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

    TemporaryFolder folder;
    FakeBilling billing;
    engine::HeadlessHost host;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

} // namespace shop_test
