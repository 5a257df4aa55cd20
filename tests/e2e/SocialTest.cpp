// Two players on one sandbox server, each in a client of their own: friends, a gift, likes
// and a changed nickname, as each of them sees it.

#include "E2eFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace e2e {
namespace {

using ::testing::StartsWith;

constexpr double kSceneTimeout = 30;
constexpr double kReplyTimeout = 10;

class Social : public E2eFixture {
protected:
    LumoraClient::Setup setupFor(const char* player) const {
        LumoraClient::Setup own = setup();
        own.dataDir = folder / player;
        return own;
    }

    static std::string textOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("text", "");
    }
    static void tap(LumoraClient& client, const std::string& target) {
        must(client, {{"cmd", "tap"}, {"target", target}});
    }
    static void waitVisible(LumoraClient& client, const std::string& target) {
        must(client, {{"cmd", "wait"}, {"visible", target}, {"timeout", kReplyTimeout}});
    }
    static void settle(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kReplyTimeout}});
        must(client, {{"cmd", "advance"}, {"seconds", 0.5}});
    }
    static void reachLobby(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        settle(client);
    }
    // The message box shows this text; OK closes it.
    static void acknowledge(LumoraClient& client, const std::string& shown) {
        must(client, {{"cmd", "wait"}, {"target", "Message/Label"}, {"text", shown}, {"timeout", kReplyTimeout}});
        tap(client, "Message/BtnOK");
        settle(client);
    }

    static void openOwnProfile(LumoraClient& client) {
        tap(client, "Lobby/Face");
        waitVisible(client, "UserInfoViewInfo");
        settle(client);
    }
    static void closeProfile(LumoraClient& client) {
        tap(client, "UserInfo/BtnClose");
        settle(client);
    }
    // The friend's face in the friends panel opens the friend's profile.
    static void openFriendProfile(LumoraClient& client, const std::string& nickname) {
        tap(client, "FriendView/Face");
        must(client,
             {{"cmd", "wait"}, {"target", "UserInfo/UserName"}, {"text", nickname}, {"timeout", kReplyTimeout}});
        settle(client);
    }
    // Whether the friends panel draws the offline mask over the friend.
    static bool friendMasked(LumoraClient& client) {
        const Json dump = must(client, {{"cmd", "dump"}, {"target", "FriendView"}})["root"];
        return findByName(dump, "Mask").has_value();
    }
};

TEST_F(Social, FriendsAGiftLikesAndANewNameReachTheOtherPlayer) {
    LumoraClient ann(setupFor("ann"));
    LumoraClient bob(setupFor("bob"));
    reachLobby(ann);
    reachLobby(bob);

    // Bob tells his id as his profile shows it: "ID:100-002".
    openOwnProfile(bob);
    const std::string bobId = textOf(bob, "UserInfo/UserID");
    const std::string bobName = textOf(bob, "UserInfo/UserName");
    ASSERT_THAT(bobId, StartsWith("ID:"));
    closeProfile(bob);
    openOwnProfile(ann);
    const std::string annName = textOf(ann, "UserInfo/UserName");
    closeProfile(ann);

    // Ann adds Bob by that id; Bob accepts.
    tap(ann, "BtnFriends");
    settle(ann);
    tap(ann, "AddFriendTile");
    waitVisible(ann, "TextFieldFriendUID");
    must(ann, {{"cmd", "type"}, {"target", "TextFieldFriendUID"}, {"text", bobId.substr(3)}, {"clear", true}});
    tap(ann, "BtnAddFriend");
    acknowledge(ann, text("friend_add_success"));
    must(bob, {{"cmd", "wait"}, {"visible", "Message/BtnCancel"}, {"timeout", kReplyTimeout}});
    EXPECT_THAT(textOf(bob, "Message/Label"), ::testing::HasSubstr(annName));
    tap(bob, "Message/BtnOK");
    acknowledge(bob, text("friend_add_success"));

    // Ann sees Bob online.
    must(ann, {{"cmd", "wait"}, {"target", "FriendView/Name"}, {"text", bobName}, {"timeout", kReplyTimeout}});
    EXPECT_FALSE(friendMasked(ann));

    // Ann gives Bob the first gift of the shop from his profile.
    openFriendProfile(ann, bobName);
    tap(ann, "Btns/Get_Gift");
    waitVisible(ann, "GiftShop/Btn_Buy");
    settle(ann);
    const Json list = must(ann, {{"cmd", "dump"}, {"target", "GiftShop/GiftList"}})["root"];
    const Json first = findByName(list, "Gift").value_or(Json::object());
    ASSERT_TRUE(first.contains("rect"));
    const auto rect = first["rect"];
    must(ann, {{"cmd", "tap"},
               {"target", Json::array({rect[0].get<double>() + rect[2].get<double>() / 2,
                                       rect[1].get<double>() + rect[3].get<double>() / 2})}});
    tap(ann, "Btn_Buy");
    acknowledge(ann, text("gift_buy_success"));
    tap(ann, "GiftShop/Btn_Close");
    settle(ann);

    // Bob sees the banner; it opens his gifts, the newest from Ann.
    waitVisible(bob, "ReceivedGift");
    // The banner slides down onto the screen for a second, rests a second, then leaves.
    must(bob, {{"cmd", "advance"}, {"seconds", 1.5}});
    tap(bob, "ReceivedGift");
    must(bob, {{"cmd", "wait"}, {"target", "Giver/NickName"}, {"text", annName}, {"timeout", kReplyTimeout}});
    closeProfile(bob);

    // One like an hour: the second is refused.
    tap(ann, "Btns/Like");
    acknowledge(ann, text("ui_like_success"));
    closeProfile(ann);
    openFriendProfile(ann, bobName);
    tap(ann, "Btns/Like");
    must(ann, {{"cmd", "wait"}, {"visible", "Message/BtnOK"}, {"timeout", kReplyTimeout}});
    EXPECT_THAT(textOf(ann, "Message/Label"), StartsWith(text("ui_like_time_wait_0")));
    tap(ann, "Message/BtnOK");
    settle(ann);
    closeProfile(ann);

    // Ann takes a new name; Bob sees it on her profile.
    openOwnProfile(ann);
    tap(ann, "Btns/Edit");
    waitVisible(ann, "TextFieldNickName");
    settle(ann);
    must(ann, {{"cmd", "type"}, {"target", "TextFieldNickName"}, {"text", "Annabel"}, {"clear", true}});
    tap(ann, "Save");
    acknowledge(ann, text("uie_success"));

    // Bob's first touch since he closed the profile the banner opened reaches the lobby.
    tap(bob, "BtnFriends");
    settle(bob);
    openFriendProfile(bob, "Annabel");
    EXPECT_EQ(textOf(bob, "UserInfo/UserName"), "Annabel");

    EXPECT_EQ(ann.quit(), 0);
    EXPECT_EQ(bob.quit(), 0);
}

} // namespace
} // namespace e2e
