// A round of roulette from the lobby and back, and two players at one table, against a real
// sandbox server.

#include "E2eFixture.h"

#include "core/Utility.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
// The wheel's 12 s, the payout of one seat and the way back into the next round.
constexpr double kSpinTimeout = 40;

int countNamed(const LumoraClient::Json& node, const std::string& name) {
    int count = node.value("name", "") == name ? 1 : 0;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            count += countNamed(child, name);
    return count;
}

class RouletteRoom : public E2eFixture {
protected:
    // The points where a finger lets go so that the chip, carried 70 points above it, lands on
    // red and on 17 (the table picture's areas in the design's 640-point width).
    static constexpr double kRed[2] = {340.5, 544 - 70};
    static constexpr double kSeventeen[2] = {532, 518 - 70};

    LumoraClient::Setup player(const std::string& name) const {
        LumoraClient::Setup setup = E2eFixture::setup();
        setup.dataDir = folder / name;
        return setup;
    }

    static void enterRoulette(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
        must(client, {{"cmd", "tap"}, {"target", "TileRoulette"}});
        must(client, {{"cmd", "wait"}, {"visible", "Roulette01"}, {"timeout", 5}});
        must(client, {{"cmd", "tap"}, {"target", "Roulette01"}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneRoulette"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"visible", "BtnReady"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "advance"}, {"seconds", 0.5}});
    }
    static void dragChip(LumoraClient& client, const std::string& slot, const double (&to)[2]) {
        must(client, {{"cmd", "drag"}, {"from", slot}, {"to", {to[0], to[1]}}, {"steps", 6}});
        must(client, {{"cmd", "advance"}, {"seconds", 0.5}});
    }
    static int chipsNamed(LumoraClient& client, const std::string& name) {
        return countNamed(must(client, {{"cmd", "dump"}})["root"], name);
    }
    static std::string textOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("text", "");
    }
};

TEST_F(RouletteRoom, ChipsOnRedAndOnANumberArePaidAndTheLobbyShowsTheServersBalance) {
    LumoraClient client(setup());
    enterRoulette(client);
    dragChip(client, "BoardChip3", kRed);
    dragChip(client, "BoardChip2", kSeventeen);
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    EXPECT_EQ(chipsNamed(client, "OwnChip"), 2) << "both bets accepted";

    must(client, {{"cmd", "tap"}, {"target", "BtnReady"}});
    must(client, {{"cmd", "wait"}, {"visible", "ResultBoard"}, {"timeout", kSpinTimeout}});
    must(client, {{"cmd", "wait"}, {"visible", "BtnReady"}, {"timeout", kSpinTimeout}});
    EXPECT_EQ(chipsNamed(client, "OwnChip"), 0) << "a new round starts on an empty table";

    must(client, {{"cmd", "tap"}, {"target", "BtnLobby"}});
    must(client, {{"cmd", "wait"}, {"visible", "Message/BtnOK"}, {"timeout", 5}});
    must(client, {{"cmd", "tap"}, {"target", "Message/BtnOK"}});
    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    const std::vector<std::int64_t> chips = storedChips();
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_NE(chips[0], 20000) << "the stakes were taken and the spin settled";
    EXPECT_EQ(textOf(client, "ChipLabel"), Utility::forShortGE9(chips[0]));
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(RouletteRoom, TwoPlayersAtOneTableSeeEachOthersChips) {
    LumoraClient ann(player("ann"));
    enterRoulette(ann);
    LumoraClient bob(player("bob"));
    enterRoulette(bob);
    dragChip(ann, "BoardChip1", kRed);
    dragChip(bob, "BoardChip2", kSeventeen);
    // Each client is idle as soon as its own bet is answered; the other's notice may come later.
    for (LumoraClient* client : {&ann, &bob}) {
        must(*client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
        must(*client, {{"cmd", "wait"}, {"visible", "OtherChip"}, {"timeout", 10}});
    }
    EXPECT_EQ(chipsNamed(ann, "OwnChip"), 1);
    EXPECT_EQ(chipsNamed(ann, "OtherChip"), 1) << "bob's chip on 17";
    EXPECT_EQ(chipsNamed(bob, "OwnChip"), 1);
    EXPECT_EQ(chipsNamed(bob, "OtherChip"), 1) << "ann's chip on red";
    EXPECT_EQ(ann.quit(), 0);
    EXPECT_EQ(bob.quit(), 0);
}

} // namespace
} // namespace e2e
