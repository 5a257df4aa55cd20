// A coup of baccarat for two players at one table, from the lobby and back, against a real
// sandbox server whose shoe is written for the test.

#include "E2eFixture.h"

#include "core/Utility.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
constexpr double kCoupTimeout = 30;
constexpr std::int64_t kStartingChips = 20000;

// The process id keeps test programs that run at the same time apart. Within one process the
// result stays the same, so the destructor removes the very file that scriptedShoe wrote.
std::string shoePath() {
    return (std::filesystem::temp_directory_path() / ("lumora-baccarat-shoe-" + std::to_string(::getpid()) + ".txt"))
        .string();
}

// The shoe of the test: an ace first burns one card, then player 2-10 against banker 9-10, the
// banker's natural nine.
std::vector<std::string> scriptedShoe() {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is passed on.
    std::ofstream(shoePath()) << "1E 2A 12 19 3A 4A\n";
    return {"--deck-script", shoePath()};
}

// Runs two clients against the one server of the fixture. The shoe has to exist before the base
// class is constructed, which holds because scriptedShoe is called as the base constructor's
// argument.
class BaccaratRoom : public E2eFixture {
protected:
    BaccaratRoom() : E2eFixture(scriptedShoe()) {}
    ~BaccaratRoom() override {
        std::error_code ignored;
        // With an error code, remove does not throw when it fails, as a destructor must not.
        std::filesystem::remove(shoePath(), ignored);
    }

    LumoraClient::Setup setupFor(const std::string& name) const {
        LumoraClient::Setup fresh = setup();
        // Each client needs its own data folder, or the two would share one saved login.
        fresh.dataDir = folder / name;
        return fresh;
    }
    void enterTable(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
        must(client, {{"cmd", "tap"}, {"target", "TileBaccarat"}});
        must(client, {{"cmd", "wait"}, {"visible", "Baccarat01"}, {"timeout", 5}});
        must(client, {{"cmd", "tap"}, {"target", "Baccarat01"}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneBaccarat"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"visible", "btn_ready"}, {"timeout", kSceneTimeout}});
    }
    // A visible node whose name ends with `suffix`.
    static bool shows(const Json& node, const std::string& suffix) {
        const std::string name = node.value("name", "");
        // The name must be longer than the suffix: a node called just "chip2" does not count, one
        // with something before it does.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
        for (const Json& child : node.value("children", Json::array())) {
            if (shows(child, suffix))
                return true;
        }
        return false;
    }
    static int countPictures(const Json& node, const std::string& picture) {
        // The comparison gives 0 or 1, so a node without a picture adds nothing of its own, but
        // its children are still counted.
        int count = node.value("picture", "") == picture;
        for (const Json& child : node.value("children", Json::array()))
            count += countPictures(child, picture);
        return count;
    }
};

TEST_F(BaccaratRoom, ABankerBetIsDealtAndPaidAndTheOtherPlayerSeesIt) {
    LumoraClient ann(setupFor("ann"));
    // Ann is in the room before Bob's client even starts; the check of the stored chips below
    // takes the first player by uid to be her.
    enterTable(ann);
    LumoraClient bob(setupFor("bob"));
    enterTable(bob);

    must(ann, {{"cmd", "drag"}, {"from", "chip_select2"}, {"to", "area_banker"}, {"steps", 8}});
    must(ann, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    bool seen = false;
    // At most 20 steps of 0.25 s, so Bob's client has 5 s to show the chips and stops at the first
    // sight of them.
    for (int step = 0; step < 20 && !seen; ++step) {
        must(bob, {{"cmd", "advance"}, {"seconds", 0.25}});
        seen = shows(must(bob, {{"cmd", "dump"}})["root"], "chip2");
    }
    EXPECT_TRUE(seen) << "the other player sees the chips on the banker area";

    must(ann, {{"cmd", "tap"}, {"target", "btn_ready"}});
    must(bob, {{"cmd", "tap"}, {"target", "btn_ready"}});
    must(ann, {{"cmd", "wait"}, {"visible", "win_marker"}, {"timeout", kCoupTimeout}});
    const Json table = must(ann, {{"cmd", "dump"}})["root"];
    EXPECT_EQ(countPictures(table, "GUI/VideoPoker/vp-job___cardFront.png"), 4) << "two cards a hand, face up";
    // Only the last digit of a total counts: 9 and 10 make 19, shown as 9, while 2 and 10 make 12,
    // shown as 2.
    EXPECT_EQ(must(ann, {{"cmd", "dump"}, {"target", "number_banker"}})["root"].value("text", ""), "9");
    EXPECT_EQ(must(ann, {{"cmd", "dump"}, {"target", "number_player"}})["root"].value("text", ""), "2");
    // A winning bet of 500 pays 95 %, which is 475, so the balance ends at 20000 + 475 = 20475.
    const std::string paid = Utility::forShort(kStartingChips + 475);
    must(ann, {{"cmd", "wait"}, {"target", "Self/chip_value"}, {"text", paid}, {"timeout", kCoupTimeout}});

    must(ann, {{"cmd", "tap"}, {"target", "BtnLobby"}});
    must(ann, {{"cmd", "wait"}, {"visible", "Message/BtnOK"}, {"timeout", 5}});
    must(ann, {{"cmd", "tap"}, {"target", "Message/BtnOK"}});
    must(ann, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    must(ann, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    const std::int64_t chips = firstPlayersChips();
    EXPECT_EQ(chips, kStartingChips + 475) << "95 % of 500 on top of the stake";
    // The lobby shortens numbers with another function than the table does, so the expected text
    // is built anew.
    EXPECT_EQ(must(ann, {{"cmd", "dump"}, {"target", "ChipLabel"}})["root"].value("text", ""),
              Utility::forShortGE9(chips));
    EXPECT_EQ(ann.quit(), 0);
    EXPECT_EQ(bob.quit(), 0);
}

} // namespace
} // namespace e2e
