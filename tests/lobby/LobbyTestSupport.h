#pragma once

#include "ClientPackets.h"
#include "PB/message.pb.h"
#include "core/Achievements.h"
#include "core/Loading.h"
#include "core/LocalLabelReader.h"
#include "core/SceneSwitch.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Welfare.h"
#include "lobby/LobbyMain.h"
#include "lobby/LobbyMainFreeChips.h"
#include "lobby/LobbyMainItem.h"
#include "lobby/LobbyMainWelfare.h"
#include "lobby/SceneLobby.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/network/InMemoryServer.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lobby_test {

using test_support::Packet;

// A logged-in player of level 1 without VIP level, with the gate open on the fake server, the
// built-in pre-handlers, the shipped strings, layouts and placeholder art, and a settings store
// of its own; the lobby is opened as the login does it, through the switch scene.
class LobbyTest : public ::testing::Test {
protected:
    static constexpr const char* kGate = "ws://127.0.0.1:7002";
    static constexpr std::int32_t kMe = 77;
    static constexpr const char* kNoBox = "<no box>";

    LobbyTest() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-lobby-XXXXXX").string();
        _folder = mkdtemp(pattern.data()) ? pattern : "";
        engine::UserDefault::getInstance().open(_folder + "/settings.db");
        LocalLabelReader::registerWithLoader();
        Strings::instance().loadFromText("en", files.getStringFromFile("Strings.txt"));
        PreHandlers::install();
        server->listen(kGate);
        Net::instance().connectGate(kGate);
        host.frame();
        me->reset();
        me->uid = kMe;
        me->level = 1;
        me->nickname = "Ada";
        resetWelfare();
    }
    ~LobbyTest() override {
        Net::instance().setConnectionEvents({});
        Net::instance().closeGate();
        Loading::hide(nullptr);
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        engine::UserDefault::getInstance().close();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    static void resetWelfare() {
        Welfare& welfare = Welfare::instance();
        welfare.monthCardGotToday = true;
        welfare.monthCardYesterdayTaken = true;
        welfare.signedInToday = true;
        welfare.benefitGotTimes = 0;
        welfare.benefitMaxTimes = 0;
    }

    // Through the switch scene, with the fades of the first tab finished; nothing sent so far
    // is kept.
    void openLobby() {
        SceneSwitch::switchScene(e_scene_lobby);
        host.advance(0.5);
        ASSERT_NE(lobby(), nullptr);
        sent();
        host.audio().takeStarted();
    }

    SceneLobby* lobby() const { return dynamic_cast<SceneLobby*>(host.scene()); }
    LobbyMain* main() const { return lobby()->getLobbyMain(); }
    LobbyMainFreeChips* freeChips() const { return main()->getFreeChips(); }
    LobbyMainWelfare* welfareTile() const { return main()->getWelfare(); }

    void fromServer(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                    const google::protobuf::Message* body = nullptr) {
        server->sendBinary(kGate, test_support::packetBytes(id1, id2, code, body));
        host.frame();
    }
    std::vector<Packet> sent() { return test_support::decodePackets(server->takeReceived(kGate)); }
    std::vector<Packet> sent(std::uint16_t id1, std::uint16_t id2) {
        std::vector<Packet> matching;
        for (const Packet& packet : sent()) {
            if (packet.head.id1 == id1 && packet.head.id2 == id2) matching.push_back(packet);
        }
        return matching;
    }

    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        host.tap(engine::HeadlessHost::centreOf(*node));
        host.frame();
    }
    void tap(const char* path) {
        ASSERT_TRUE(host.tapPath(path)) << path;
        host.frame();
    }
    void tapGameTile(std::int32_t game) { tap(main()->findGame(game)->tile.get()); }
    void tapRoom(std::int32_t game, int level) { tap(main()->findGame(game)->rooms[level - 1].get()); }

    std::string messageBox() const {
        const auto* box = dynamic_cast<engine::ui::Text*>(host.find("Message/Label"));
        return box && box->isVisibleInTree() ? box->getString() : kNoBox;
    }
    void closeMessageBox() { tap("Message/BtnOK"); host.advance(0.3); }
    static std::string text(const char* key) { return Strings::instance().val(key); }

    bool windowShown(int id) const {
        engine::Node* window = host.scene()->getChildByTag(id);
        return window && window->isVisible();
    }
    bool touchInput() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }

    engine::HeadlessHost host;
    std::shared_ptr<engine::InMemoryServer> server = engine::InMemoryServer::install();

private:
    std::string _folder;
};

} // namespace lobby_test
