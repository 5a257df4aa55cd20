// Every screen family, entered and left again, leaves Net's registry as it found it: no
// handler of its screens, windows or panels stays behind, including the reply handler of a
// request still waiting when the screen goes.

#include "ClientResources.h"
#include "FakeDevice.h"
#include "SettingsStore.h"
#include "TextInput.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/Loading.h"
#include "core/PlatformBridge.h"
#include "core/SceneSwitch.h"
#include "core/UserInfo.h"
#include "games/videopoker/SceneVideoPoker.h"
#include "lobby/SceneLogin.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/InviteWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UpgradeCapacityWindow.h"
#include "windows/WelfareWindow.h"

#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The players' table of the rooms, emptied as leaving a room would.
struct RoomTable : Room {
    static void clear() { _player_infos.clear(); }
};

// A logged-in player with gold and chips to spend, the shipped resources, a login server that
// never answers and no gate: the screens register whether or not their requests go out.
class ScreenHandlersTest : public ::testing::Test {
protected:
    ScreenHandlersTest() {
        Config::instance().loadFromText("ServerIP ws://127.0.0.1\nServerPort 7001\nGameVersion 3\n");
        Items::instance().loadFromText("id\tname\tpicture\tnote\tchipPrice\tgoldPrice\tvalue6\tduration\n");
        server->listen("ws://127.0.0.1:7001", engine::InMemoryServer::Answer::Hold);
        PlatformBridge::setInstance(&device);
        SceneLogin::installConnectionEvents();
        PreHandlers::install();
        RoomTable::clear();
        me->reset();
        me->uid = 77;
        me->level = 4;
        me->gold = 100000;
        me->chips = 100000;
        me->game = e_game_type_videopoker;
        me->roomSubType = 1;
        me->roomLevel = 1;
    }
    ~ScreenHandlersTest() override {
        Net::instance().setConnectionEvents({});
        Net::instance().closeLogin();
        SceneLogin::forgetScene();
        Loading::hide(nullptr);
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        PlatformBridge::setInstance(nullptr);
        RoomTable::clear();
    }

    void tap(const char* path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    void type(const char* name, const std::string& typed) { test_support::typeInto(host, name, typed); }

public:
    // Each enters a family and leaves one of its requests waiting.
    void enterLogin() {
        SceneLogin::show(e_login_reason_start);
        host.frame();
        tap("BtnDeviceLogin");
    }
    void enterLobby() {
        SceneSwitch::switchScene(e_scene_lobby);
        host.advance(0.5);
        tap("BtnSettings");
        host.advance(0.5);
        type("TextFieldAccount", "new@example.com");
        type("TextFieldPassword", "secret");
        tap("BtnBind");
    }
    void openWindows() {
        host.run(engine::Scene::create());
        ShopWindow::show();
        host.advance(0.3);
        tap("Chips/Item01");
        tap("Message/BtnOK");
        WelfareWindow::show();
        UpgradeCapacityWindow::show();
        host.advance(0.3);
    }
    void enterRoom() {
        host.run(SceneVideoPoker::create());
        InviteWindow::show();
        host.advance(0.3);
    }

protected:
    // The names registered by the given classes.
    static std::vector<std::string> namesOf(const std::vector<std::string>& classes) {
        std::vector<std::string> names;
        for (const std::string& name : Net::instance().handlerNames()) {
            const std::string owner = name.substr(0, name.find("::"));
            if (std::find(classes.begin(), classes.end(), owner) != classes.end())
                names.push_back(name);
        }
        return names;
    }
    static std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::FakeDevice device;
    engine::HeadlessHost host;
    test_support::SettingsStore store{"lumora-handlers"};
    test_support::ClientResources resources;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();
};

TEST_F(ScreenHandlersTest, LeavingAScreenFamilyLeavesNoHandlerOfIt) {
    const struct {
        const char* family;
        void (ScreenHandlersTest::*enter)();
        std::vector<std::string> classes;
        // Handlers of requests that must be waiting when the family leaves.
        std::vector<std::string> waiting;
    } families[] = {
        {"login", &ScreenHandlersTest::enterLogin, {"SceneLogin"}, {"SceneLogin::onMsgL2CLogin"}},
        {"lobby and its panels",
         &ScreenHandlersTest::enterLobby,
         {"SceneLobby", "LobbyMain", "LobbyMainFreeChips", "LobbyMainWelfare", "LobbySetting"},
         {"LobbySetting::onMsgBindAccount"}},
        {"windows",
         &ScreenHandlersTest::openWindows,
         {"ShopWindow", "WelfareWindow", "UpgradeCapacityWindow"},
         {"ShopWindow::onMsgBuy"}},
        {"room",
         &ScreenHandlersTest::enterRoom,
         {"Room", "SceneVideoPoker", "RoomChatWindow", "InviteWindow"},
         {"InviteWindow::onMsgGetFriendList"}},
    };
    for (const auto& f : families) {
        const std::vector<std::string> before = sorted(Net::instance().handlerNames());
        (this->*f.enter)();
        const std::vector<std::string> entered = namesOf(f.classes);
        for (const std::string& owner : f.classes) {
            const bool registers = std::any_of(entered.begin(), entered.end(),
                                               [&](const std::string& name) { return name.starts_with(owner + "::"); });
            EXPECT_TRUE(registers) << f.family << ": " << owner;
        }
        for (const std::string& name : f.waiting)
            EXPECT_NE(std::find(entered.begin(), entered.end(), name), entered.end()) << f.family << ": " << name;

        // Held, so that the handlers must go with leaving and not only with destruction.
        const engine::RefPtr<engine::Scene> left(host.scene());
        host.run(engine::Scene::create());
        host.frame();
        EXPECT_EQ(namesOf(f.classes), std::vector<std::string>{}) << f.family;
        EXPECT_EQ(sorted(Net::instance().handlerNames()), before) << f.family;
        // A request left waiting switched touch input off; no reply will switch it back.
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
    }
}

} // namespace
