/*
 * Runs the client from its login scene against an in-memory server that plays both the login and
 * the gate server. A test shows the scene, answers with reply() or acceptLogin(), and reads the
 * scene, the widgets, the stored settings or the packets received. loginToLobby() walks the whole
 * way and is the start for tests that need a logged-in player. The connections, their events and
 * the kept login scene outlive a single fixture, so quit() clears them at the end and also serves
 * to imitate a restart.
 */
#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeDevice.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "SettingsStore.h"
#include "TextInput.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/PlatformBridge.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "lobby/SceneLogin.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace login_test {

using test_support::FakeDevice;
using test_support::Packet;

// The client from its login scene on: the resource pack, the shipped strings, a device
// identity, the fake login and gate servers, and a settings store of its own.
class LoginTest : public ::testing::Test {
protected:
    // The address must agree with the ServerIP and ServerPort loaded in the constructor, and kGate
    // with the address and port that acceptLogin() hands out; otherwise the client connects where
    // nobody listens.
    static constexpr const char* kLogin = "ws://127.0.0.1:7001";
    static constexpr const char* kGate = "ws://127.0.0.1:7002";
    static constexpr std::int32_t kUid = 77;
    static constexpr const char* kSessionKey = "session-key-of-77";

    LoginTest() {
        Config::instance().loadFromText("ServerIP ws://127.0.0.1\nServerPort 7001\nGameVersion 3\n");
        PlatformBridge::setInstance(&device);
        server->listen(kLogin);
        server->listen(kGate);
        SceneLogin::installConnectionEvents();
        PreHandlers::install();
        me->reset();
    }
    ~LoginTest() override {
        // The connections go first, while the device is still set. The bridge must then let go of
        // the device, which is a member and is destroyed right after this body.
        quit();
        Loading::hide(nullptr);
        PlatformBridge::setInstance(nullptr);
    }

    std::string settingsFile() const { return store.file(); }

    // What a process ending leaves: no connection, no kept scene; the settings stay.
    void quit() {
        // The events are taken off before the connections close, so that closing them cannot start
        // the client's reaction to a lost connection.
        Net::instance().setConnectionEvents({});
        Net::instance().closeLogin();
        Net::instance().closeGate();
        SceneLogin::forgetScene();
    }
    void restart(e_login_reason why = e_login_reason_start) {
        quit();
        // quit() removed the connection events, so they are installed again before the scene is
        // shown.
        SceneLogin::installConnectionEvents();
        show(why);
    }
    void show(e_login_reason why) {
        SceneLogin::show(why);
        host.frame();
    }

    static std::vector<std::uint8_t> packet(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                                            const google::protobuf::Message* body = nullptr) {
        return test_support::packetBytes(id1, id2, code, body);
    }
    void reply(const char* url, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
               const google::protobuf::Message* body = nullptr) {
        server->sendBinary(url, packet(id1, id2, code, body));
        // The frame lets the client take in the packet, so a test can check the result right after
        // the call.
        host.frame();
    }
    std::vector<Packet> received(const char* url) { return test_support::decodePackets(server->takeReceived(url)); }

    // The login server accepts; the client then opens the gate and sends its login there.
    void acceptLogin(const std::string& boundAccount = "") {
        msg_l2c_login accepted;
        accepted.set_uid(kUid);
        accepted.set_sessionkey(kSessionKey);
        accepted.set_serverip("ws://127.0.0.1");
        accepted.set_serverport(7002);
        // Without a bound account the field stays unset, which is not the same as sending an empty
        // one.
        if (!boundAccount.empty())
            accepted.set_account(boundAccount);
        reply(kLogin, ID1_CL, ID2_L2C_LOGIN, 2, &accepted);
        // reply() already ran one frame for the answer; this one gives the client time to open the
        // gate and send its login.
        host.frame();
    }
    void loginToLobby() {
        show(e_login_reason_start);
        acceptLogin();
        reply(kGate, ID1_CGA, ID2_GA2C_LOGIN, 8);
        host.advance(0.2);
        ASSERT_EQ(runningScene(), "SceneLobby");
        // Empties both records, so that a test sees only what is sent after the lobby was reached.
        received(kLogin);
        received(kGate);
    }

    std::string runningScene() const { return host.scene() ? host.scene()->getDescription() : "none"; }
    std::string label() const {
        const auto* text = dynamic_cast<engine::ui::Text*>(host.find("Frame/Label"));
        return text ? text->getString() : "<no label>";
    }
    static std::string text(const char* key) { return Strings::instance().val(key); }
    // Also false when one of the buttons is missing, so a false result alone does not prove that
    // the scene shows them disabled.
    bool buttonsEnabled() const {
        const auto* account = dynamic_cast<engine::ui::Button*>(host.find("BtnAccountLogin"));
        const auto* device = dynamic_cast<engine::ui::Button*>(host.find("BtnDeviceLogin"));
        return account && device && account->isEnabled() && device->isEnabled();
    }
    engine::ui::TextField* field(const char* name) const {
        return dynamic_cast<engine::ui::TextField*>(host.find(name));
    }
    void type(const char* fieldName, const std::string& typed) { test_support::typeInto(host, fieldName, typed); }
    void tap(const char* path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    std::string messageBox() const { return test_support::messageBoxText(host); }
    static std::string setting(const char* key) { return engine::UserDefault::getInstance().getStringForKey(key); }

    // Members are built in this order and destroyed in reverse, so the device outlives the host
    // and the server. All of them exist before the constructor's body uses them.
    FakeDevice device;
    engine::HeadlessHost host;
    test_support::SettingsStore store{"lumora-login"};
    test_support::ClientResources resources;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();
};

// Reads in binary mode, so the bytes are those on disk. A file that cannot be opened gives an
// empty string, just like an empty file.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace login_test
