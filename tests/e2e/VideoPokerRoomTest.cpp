// A hand of video poker from the lobby and back, against a real sandbox server.

#include "E2eFixture.h"

#include "core/Utility.h"

#include <cstdint>
#include <string>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
constexpr double kHandTimeout = 20;

class VideoPokerRoom : public E2eFixture {
protected:
    // Reads the text of the dumped target; a root without a text entry gives an empty string.
    static std::string textOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("text", "");
    }
    // The wait comes first so that the tap does not go to a target that is not on screen yet.
    static void tapWhenShown(LumoraClient& client, const std::string& target, double timeout) {
        must(client, {{"cmd", "wait"}, {"visible", target}, {"timeout", timeout}});
        must(client, {{"cmd", "tap"}, {"target", target}});
    }
};

TEST_F(VideoPokerRoom, AHandIsDealtHeldDrawnAndPaidAndTheLobbyShowsTheServersBalance) {
    LumoraClient client(setup());
    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});

    must(client, {{"cmd", "tap"}, {"target", "TileVideoPoker"}});
    tapWhenShown(client, "VideoPoker01", 5);
    must(client, {{"cmd", "wait"}, {"scene", "SceneVideoPoker"}, {"timeout", kSceneTimeout}});

    tapWhenShown(client, "btnDeal", kSceneTimeout);
    // btnDraw showing marks the first deal as done, and the idle wait follows before card_1 is
    // tapped. After the draw, btnDeal showing again marks the end of the hand. Without these waits
    // a tap could arrive in the middle of the dealing.
    must(client, {{"cmd", "wait"}, {"visible", "btnDraw"}, {"timeout", kHandTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kHandTimeout}});
    must(client, {{"cmd", "tap"}, {"target", "card_1"}});
    must(client, {{"cmd", "tap"}, {"target", "btnDraw"}});
    must(client, {{"cmd", "wait"}, {"visible", "btnDeal"}, {"timeout", kHandTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kHandTimeout}});

    must(client, {{"cmd", "tap"}, {"target", "BtnLobby"}});
    tapWhenShown(client, "Message/BtnOK", 5);
    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});

    // The balance is read after the hand and the return to the lobby, then put into short number
    // format for the label. A negative value stops the test before the comparison.
    const std::int64_t chips = firstPlayersChips();
    ASSERT_GE(chips, 0);
    EXPECT_EQ(textOf(client, "ChipLabel"), Utility::forShortGE9(chips));
    EXPECT_EQ(client.quit(), 0);
}

} // namespace
} // namespace e2e
