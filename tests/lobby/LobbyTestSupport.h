#pragma once

#include "ClientPackets.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "core/Achievements.h"
#include "core/Loading.h"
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

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobby_test {

using test_support::Packet;

// A logged-in player of level 1 without VIP level, with the gate open on the fake server, the
// built-in pre-handlers, the shipped strings, layouts and placeholder art, and a settings store
// of its own; the lobby is opened as the login does it, through the switch scene.
class LobbyTest : public test_support::GatePlayerTest {
protected:
    LobbyTest() : GatePlayerTest("lumora-lobby") {
        me->level = 1;
        me->nickname = "Ada";
        resetWelfare();
    }
    ~LobbyTest() override { engine::Director::getInstance().getEventDispatcher().setEnabled(true); }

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

    void closeMessageBox() {
        tap("Message/BtnOK");
        host.advance(0.3);
    }
    bool windowShown(int id) const {
        engine::Node* window = host.scene()->getChildByTag(id);
        return window && window->isVisible();
    }
    bool touchInput() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
};

} // namespace lobby_test
