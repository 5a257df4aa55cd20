/*
 * Follows a seat request from the lobby's room button to its outcome: held back for lack of chips,
 * timed out, refused or admitted. The tests tap through the lobby, read the requests that went out
 * and play the server's answers by hand. What they watch throughout is the pair of locks a request
 * puts on, the loading cover and the disabled touch input, because a lobby that kept either would
 * stay unusable.
 */
#include "LobbyTestSupport.h"
#include "common/ResultCodes.h"

#include "room/GameType.h"

namespace lobby_test {
namespace {

// `sends` tells the two outcomes apart: a request goes out, or a message box explains the shortage
// and nothing is sent.
struct ChipCheck {
    const char* name;
    std::int32_t game;
    int level;
    std::int64_t chips;
    bool sends;
};

// The rows sit on the edges of the limits: 200 chips pass for video poker 1 and 199 do not.
// Hold'em is measured by its largest bet instead of its smallest, so 499 fails and 500 passes in
// room 1.
TEST_F(LobbyTest, ARoomButtonAsksForASeatOnlyWithTheChipsTheRoomNeeds) {
    const ChipCheck checks[] = {
        {"video poker 1 with exactly its smallest bet", e_game_type_videopoker, 1, 200, true},
        {"video poker 1 one chip short", e_game_type_videopoker, 1, 199, false},
        {"slots 4 with exactly its smallest bet", e_game_type_slots, 4, 200000, true},
        {"baccarat 2 one chip short", e_game_type_baccarat, 2, 4999, false},
        {"hold'em 1 above the smallest bet, below the largest", e_game_type_texasholdem, 1, 499, false},
        {"hold'em 1 with exactly the largest bet", e_game_type_texasholdem, 1, 500, true},
        {"hold'em 3 with its smallest bet only", e_game_type_texasholdem, 3, 1000, false},
    };
    for (const ChipCheck& check : checks) {
        // Set before the lobby opens, so that it starts with this row's chips.
        me->chips = check.chips;
        openLobby();
        tapGameTile(check.game);
        tapRoom(check.game, check.level);
        const auto requests = sent(ID1_CG, ID2_C2G_ENTER_ROOM_REQ);
        if (!check.sends) {
            EXPECT_TRUE(requests.empty()) << check.name;
            EXPECT_EQ(messageBox(), text("room_enter_chips_insufficient")) << check.name;
            EXPECT_TRUE(touchInput()) << check.name;
            EXPECT_EQ(Loading::count(), 0u) << check.name;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << check.name;
        EXPECT_EQ(requests[0].head.code, common::code::kEnterRoomFromLobby) << check.name;
        const auto request = requests[0].as<msg_c2g_enter_room_req>();
        EXPECT_EQ(request.game(), check.game) << check.name;
        EXPECT_EQ(request.roomsubtype(), 1) << check.name;
        EXPECT_EQ(request.roomlv(), check.level) << check.name;
        // The request names a kind of room by game, subtype and level, and leaves the room id
        // unset.
        EXPECT_FALSE(request.has_roomid()) << check.name;
        EXPECT_EQ(messageBox(), kNoBox) << check.name;
        EXPECT_NE(Loading::get(main()), nullptr) << check.name;
        EXPECT_FALSE(touchInput()) << check.name;
        // Answers the waiting request with a refusal, so that the loading cover and the touch lock
        // do not reach into the next row.
        fromServer(ID1_CG, ID2_G2C_ENTRE_ROOM_RES, common::code::kRoomFull);
    }
}

TEST_F(LobbyTest, WhileTheRequestWaitsNothingReactsAndAfterFiveSecondsItGivesUp) {
    me->chips = 1000;
    openLobby();
    tapGameTile(e_game_type_slots);
    tapRoom(e_game_type_slots, 1);
    ASSERT_EQ(sent(ID1_CG, ID2_C2G_ENTER_ROOM_REQ).size(), 1u);

    // Both taps fall while touch input is off. The half second that follows gives a tab change
    // time to show, had the tap come through.
    tap("BtnFriends");
    tapRoom(e_game_type_slots, 1);
    host.advance(0.5);
    EXPECT_FALSE(lobby()->getLogo(SceneLobby::kLogoFriend)->isVisible()) << "the tab did not react";
    EXPECT_TRUE(sent().empty()) << "the room button did not react";

    // With the 0.5 seconds above this makes 4.8 since the request, just inside the limit. The next
    // 0.3 bring it to 5.1, just past it.
    host.advance(4.3);
    EXPECT_EQ(messageBox(), kNoBox) << "still waiting shortly before five seconds";
    host.advance(0.3);
    EXPECT_EQ(messageBox(), text("room_enter_timeout"));
    EXPECT_EQ(Loading::count(), 0u);
    EXPECT_TRUE(touchInput());
    closeMessageBox();
    // The same tap that was ignored during the wait must work now, which shows that the lobby
    // really came back.
    tap("BtnFriends");
    host.advance(0.5);
    EXPECT_TRUE(lobby()->getLogo(SceneLobby::kLogoFriend)->isVisible());
}

struct Refusal {
    std::uint16_t code;
    const char* key;
};

// All refusals are played in one lobby without reopening it, so each round also proves that the
// one before left the room button working.
TEST_F(LobbyTest, ARefusedEntryShowsWhyAndTheLobbyStaysUsable) {
    const Refusal refusals[] = {
        {21, "room_enter_failed"}, {22, "room_enter_full"}, {23, "room_enter_not_exist"}, {30, ""}};
    me->chips = 1000;
    openLobby();
    tapGameTile(e_game_type_baccarat);
    for (const Refusal& refusal : refusals) {
        tapRoom(e_game_type_baccarat, 1);
        // Expecting exactly one request per round relies on `sent` returning only what went out
        // since it was last asked.
        ASSERT_EQ(sent(ID1_CG, ID2_C2G_ENTER_ROOM_REQ).size(), 1u) << refusal.code;
        fromServer(ID1_CG, ID2_G2C_ENTRE_ROOM_RES, refusal.code);
        EXPECT_EQ(messageBox(), text(refusal.key)) << refusal.code;
        EXPECT_EQ(Loading::count(), 0u) << refusal.code;
        EXPECT_TRUE(touchInput()) << refusal.code;
        // No scene may be queued either, as a switch would show only on a later frame.
        EXPECT_EQ(host.director().getNextScene(), nullptr) << refusal.code;
        EXPECT_FALSE(me->inRoom()) << refusal.code;
        closeMessageBox();
    }
}

struct Admission {
    std::int32_t game;
    e_scene scene;
};

// Each round uses its own room id, 900 plus the game (904 for slots), so a value left from the
// round before cannot pass for the new one.
TEST_F(LobbyTest, AnAdmittedEntryTakesTheSeatAndSwitchesToThatGamesRoom) {
    const Admission admissions[] = {{1, e_scene_roulette},
                                    {2, e_scene_videopoker},
                                    {3, e_scene_baccarat},
                                    {4, e_scene_slots},
                                    {5, e_scene_texasholdem}};
    for (const Admission& admission : admissions) {
        me->leaveRoom();
        openLobby();
        // Invitations and profiles ask from elsewhere; the lobby takes the answer all the same.
        Loading::show(main(), LobbyMain::kEnterRoomTimeout, true, nullptr);
        // Together with the loading cover above, this recreates by hand the state of a waiting
        // request, which the answer has to undo.
        engine::Director::getInstance().getEventDispatcher().setEnabled(false);
        msg_c2g_enter_room_rsp room;
        room.set_roomid(900 + admission.game);
        room.set_game(admission.game);
        room.set_roomsubtype(1);
        room.set_roomlv(2);
        room.set_seatid(3);
        fromServer(ID1_CG, ID2_G2C_ENTRE_ROOM_RES, common::code::kRoomEntered, &room);
        EXPECT_EQ(Loading::count(), 1u) << "only the switch scene's own, game " << admission.game;
        EXPECT_TRUE(touchInput()) << admission.game;
        EXPECT_EQ(me->game, admission.game);
        EXPECT_EQ(me->roomId, 900 + admission.game);
        EXPECT_EQ(me->roomSubType, 1);
        EXPECT_EQ(me->roomLevel, 2);
        EXPECT_EQ(me->seatId, 3);
        // The room is not entered directly: the running scene is the switch scene, and the target
        // is kept in `SceneSwitch::scene`.
        EXPECT_EQ(SceneSwitch::scene, admission.scene);
        EXPECT_EQ(host.scene()->getDescription(), "SceneSwitch") << admission.game;
    }
}

// Two admissions that cannot be followed: game 9 is outside the games 1 to 5 admitted above, and
// the second answer carries the admitting code without a body.
TEST_F(LobbyTest, AnAdmissionToAnUnknownGameOrWithoutABodyStaysInTheLobby) {
    openLobby();
    msg_c2g_enter_room_rsp room;
    room.set_roomid(5);
    room.set_game(9);
    room.set_roomsubtype(1);
    room.set_roomlv(1);
    room.set_seatid(0);
    fromServer(ID1_CG, ID2_G2C_ENTRE_ROOM_RES, common::code::kRoomEntered, &room);
    fromServer(ID1_CG, ID2_G2C_ENTRE_ROOM_RES, common::code::kRoomEntered);
    // Gives a wrongly started scene switch time to appear before the scene is checked.
    host.advance(0.3);
    EXPECT_EQ(host.scene()->getDescription(), "SceneLobby");
    EXPECT_EQ(messageBox(), kNoBox);
}

} // namespace
} // namespace lobby_test
