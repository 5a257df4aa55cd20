// Spins in a slots room against a real sandbox server: the balance the room shows is the one
// the server booked, and another player's win flashes over that player's seat light.

#include "E2eFixture.h"

#include "core/Utility.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
// How long a spin may take at most, the server's reply included, and the step of the wait.
// The limit is in real time: while no reply is due the virtual clock runs as fast as it can.
constexpr std::chrono::seconds kSpinTimeout{60};
constexpr double kSpinStep = 0.25;

class SlotsRoom : public E2eFixture {
protected:
    LumoraClient::Setup setupIn(const std::string& dataFolder) const {
        LumoraClient::Setup fresh = setup();
        fresh.dataDir = folder / dataFolder;
        return fresh;
    }
    static std::string textOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("text", "");
    }
    static std::string pictureOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("picture", "");
    }
    static void enterSlots(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
        must(client, {{"cmd", "tap"}, {"target", "TileSlots"}});
        must(client, {{"cmd", "wait"}, {"visible", "Slots01"}, {"timeout", 5}});
        must(client, {{"cmd", "tap"}, {"target", "Slots01"}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneSlots"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"visible", "btnStart"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    }
    // The start button is dimmed from the touch that starts a spin until its result has come
    // and the reels are at rest.
    static bool startLit(LumoraClient& client) {
        const Json button = must(client, {{"cmd", "dump"}, {"target", "btnStart"}})["root"];
        for (const Json& part : button.value("children", Json::array())) {
            if (part.contains("picture") && part.value("opacity", 0) < 255)
                return false;
        }
        return true;
    }
    // However late the server answers on a busy machine: a fixed time can end before the
    // result comes, and the next touch then finds the button dimmed.
    static void waitForSpinEnd(LumoraClient& client) {
        const auto deadline = std::chrono::steady_clock::now() + kSpinTimeout;
        while (!startLit(client)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the spin did not end";
            must(client, {{"cmd", "advance"}, {"seconds", kSpinStep}});
        }
    }
    static void spin(LumoraClient& client) {
        must(client, {{"cmd", "tap"}, {"target", "btnStart"}});
        waitForSpinEnd(client);
    }
};

TEST_F(SlotsRoom, TenSpinsLeaveTheRoomAndTheLobbyShowingTheBalanceTheServerBooked) {
    LumoraClient client(setup());
    enterSlots(client);
    must(client, {{"cmd", "tap"}, {"target", "btnBetMax"}});
    for (int i = 0; i < 10; ++i)
        spin(client);
    const std::int64_t chips = firstPlayersChips();
    ASSERT_GE(chips, 0);
    EXPECT_EQ(textOf(client, "ChipsValue"), "$" + Utility::forShort(chips));

    must(client, {{"cmd", "tap"}, {"target", "BtnLobby"}});
    must(client, {{"cmd", "wait"}, {"visible", "Message/BtnOK"}, {"timeout", 5}});
    must(client, {{"cmd", "tap"}, {"target", "Message/BtnOK"}});
    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    EXPECT_EQ(textOf(client, "ChipLabel"), Utility::forShortGE9(chips));
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(SlotsRoom, AnotherPlayersSeatLightsUpAndFlashesWhenThatPlayerWins) {
    LumoraClient watcher(setupIn("watcher"));
    enterSlots(watcher);
    LumoraClient player(setupIn("player"));
    enterSlots(player);
    must(player, {{"cmd", "tap"}, {"target", "btnBetMax"}});

    // The player sits in the first free seat after the watcher's.
    must(watcher, {{"cmd", "advance"}, {"seconds", 0.5}});
    const Json lights = must(watcher, {{"cmd", "dump"}});
    int lit = 0;
    for (int seat = 0; seat < 6; ++seat) {
        const auto light = findByName(lights["root"], "SeatLight" + std::to_string(seat));
        if (light && light->value("picture", "") == "GUI/Slots/playerLightOn.png")
            ++lit;
    }
    EXPECT_EQ(lit, 1) << "one other player, one light on";

    // About two spins in five of nine lines win something.
    bool flashed = false;
    for (int i = 0; i < 20 && !flashed; ++i) {
        must(player, {{"cmd", "tap"}, {"target", "btnStart"}});
        must(player, {{"cmd", "advance"}, {"seconds", 0.5}});
        flashed = watcher.send({{"cmd", "wait"}, {"visible", "PlayerLightFlash"}, {"timeout", 1}}).value("ok", false);
        waitForSpinEnd(player);
    }
    EXPECT_TRUE(flashed) << "no win in twenty spins";
    EXPECT_EQ(player.quit(), 0);
    EXPECT_EQ(watcher.quit(), 0);
}

} // namespace
} // namespace e2e
