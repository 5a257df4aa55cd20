/*
 * Plays server packets about friends, likes, purchases and room invitations into the installed
 * pre-handlers with fromServer, then checks what they did. The effects are read back from four
 * places: the message box, the Friend model, the count of busy indicators and the packets sent to
 * the server. Where a box asks a question, answer() gives the reply, and only then can a request
 * go out. Tests that loop over a table share one fixture between rows, so each pass has to put
 * back the box, the indicator or the room it changed.
 */
#include "PreHandlerTestSupport.h"

namespace prehandler_test {
namespace {

TEST_F(PreHandlerTest, TheFullFriendListReplacesTheFriendsAndTheOnlineListOnlyMarksThem) {
    Friend& friends = Friend::instance();
    // This friend is in neither list that follows. If the full list were appended instead of
    // replacing, the count below would be 3, not 2.
    friends.addFriend(friendOf(5, "Gone"));
    msg_w2c_get_friend_list full;
    *full.add_friends() = friendOf(10, "Ann", online);
    *full.add_friends() = friendOf(11, "Bob", offline);
    // Both lists arrive under the same pair of ids and in the same message type; only the code
    // tells them apart, 80 for the full list and 81 for the online one.
    fromServer(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, 80, &full);
    ASSERT_EQ(friends.friends().size(), 2u);
    FriendInfo ann;
    ASSERT_TRUE(friends.getFirend(10, ann));
    EXPECT_EQ(ann.nickname, "Ann");
    EXPECT_EQ(ann.sex, 1);
    EXPECT_EQ(ann.face, 3);
    EXPECT_EQ(ann.state, online);

    // Ann is left out and Bob is in, the reverse of their states so far, so both must flip: 10
    // goes from online to offline and 11 from offline to online.
    msg_w2c_get_friend_list onlineNow;
    *onlineNow.add_friends() = friendOf(11, "Bob");
    *onlineNow.add_friends() = friendOf(99, "Stranger");
    fromServer(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, 81, &onlineNow);
    EXPECT_EQ(friends.friends().size(), 2u) << "a listed stranger does not become a friend";
    EXPECT_FALSE(friends.hasFirend(99));
    EXPECT_EQ(friends.friends().at(10).state, offline);
    EXPECT_EQ(friends.friends().at(11).state, online);
}

// One packet without a body, told apart by its ids and code, and the reaction expected from it.
struct NoticeCase {
    std::uint16_t id1;
    std::uint16_t id2;
    std::uint16_t code;
    const char* key; // null: no box
    bool hidesBusyIndicators;
};

TEST_F(PreHandlerTest, ResultNoticesShowTheirTexts) {
    const NoticeCase cases[] = {
        {ID1_CG_ACCOUNT, ID2_G2C_LIKE, 33, "ui_like_success", false},
        {ID1_CG_ACCOUNT, ID2_G2C_LIKE, 34, "ui_like_failed", false},
        {ID1_CG_ACCOUNT, ID2_G2C_LIKE, 35, nullptr, false},
        {ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB, 44, "shop_recharge_success", false},
        {ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB, 45, "shop_recharge_failed", false},
        {ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB, 46, nullptr, false},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 83, "friend_add_failed", true},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 84, "friend_add_existed", true},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 85, "friend_add_self_friends_limited", true},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 86, "friend_add_other_friends_limited", true},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 90, "", true},
        {ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, 88, "friend_del_failed", false},
        {ID1_CW_ROOM, ID2_W2C_ROOM_INVITE, 89, "room_invite_success", true},
        {ID1_CW_ROOM, ID2_W2C_ROOM_INVITE, 90, "room_invite_failed", true},
    };
    for (const NoticeCase& c : cases) {
        // One indicator is up before every packet, so a count of 0 afterwards means the handler
        // took it down and 1 means it left it alone.
        Loading::show(host.scene(), 5, false, nullptr);
        fromServer(c.id1, c.id2, c.code);
        EXPECT_EQ(messageBox(), c.key ? text(c.key) : kNoBox) << c.id1 << "/" << c.id2 << " code " << c.code;
        EXPECT_EQ(Loading::count(), c.hidesBusyIndicators ? 0u : 1u) << c.id1 << "/" << c.id2 << " code " << c.code;
        if (c.key) {
            EXPECT_FALSE(boxAsks()) << "an information box";
        }
        // A row that keeps its indicator would otherwise carry it into the next row's count, and a
        // box left open would be read as the next row's result.
        Loading::hide(nullptr);
        closeBox();
    }
}

// The second half depends on the first: 12 must be in the list for its removal to prove anything.
// The reply to an addition carries the whole friend, the reply to a removal only the uid.
TEST_F(PreHandlerTest, AnAddedFriendJoinsTheListAndARemovedOneLeavesIt) {
    const msg_friend added = friendOf(12, "Cleo");
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 82, &added);
    EXPECT_EQ(messageBox(), text("friend_add_success"));
    EXPECT_TRUE(Friend::instance().hasFirend(12));

    msg_w2c_del_friend removed;
    removed.set_uid(12);
    fromServer(ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, 87, &removed);
    EXPECT_EQ(messageBox(), text("friend_del_success"));
    EXPECT_FALSE(Friend::instance().hasFirend(12));
}

// The same notice comes three times: a no sends nothing, a yes sends one request with the uid, and
// from a friend it raises no question.
TEST_F(PreHandlerTest, AFriendRequestFromAStrangerAsksAndAYesAddsThem) {
    msg_w2c_add_friend_notify notice;
    notice.set_uid(13);
    notice.set_nickname("Dana");
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND_NOTIFY, 0, &notice);
    EXPECT_EQ(messageBox(), text("common_player") + " Dana " + text("friend_add_notify"));
    ASSERT_TRUE(boxAsks());
    answer(false);
    EXPECT_TRUE(sent().empty());

    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND_NOTIFY, 0, &notice);
    answer(true);
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CW_FRIEND);
    EXPECT_EQ(packets[0].head.id2, ID2_C2W_ADD_FRIEND);
    EXPECT_EQ(packets[0].as<msg_c2w_add_friend>().uid(), 13);

    // The yes only sent a request, so the test puts Dana in the list itself to set up the third
    // delivery.
    Friend::instance().addFriend(friendOf(13, "Dana"));
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND_NOTIFY, 0, &notice);
    EXPECT_EQ(messageBox(), kNoBox) << "a friend already";
}

// The chips are given relative to the room's minimum bet, so the rows hold whatever the
// configuration says. The answer matters only in rows where the invitation is offered, and a null
// box means none is left open after it.
struct InvitationCase {
    const char* name;
    bool inRoom;
    std::int32_t roomId;
    std::int64_t chipsAboveMinBet;
    bool accepted;
    const char* box; // after the answer
    bool enters;
};

TEST_F(PreHandlerTest, AnInvitationIsOfferedOnlyOutsideARoomAndNeedsTheRoomsMinimumBet) {
    // Looked up with the same game, subtype and level that the invitation carries below. If it
    // were 100, the rows would hold 100 chips, which is enough, or 99, which is one too few.
    const std::int64_t minBet = Config::instance().roomMinBet(2, 1, 1);
    ASSERT_GT(minBet, 0);
    const InvitationCase cases[] = {
        {"accepted with the chips", false, 42, 0, true, nullptr, true},
        {"accepted without the chips", false, 42, -1, true, "room_enter_chips_insufficient", false},
        {"declined", false, 42, 0, false, nullptr, false},
        {"while in a room", true, 42, 0, true, nullptr, false},
        {"without a room", false, 0, 0, true, nullptr, false},
    };
    for (const InvitationCase& c : cases) {
        // Undoes the row that sits in a room. Without it the last row would get no offer because
        // of the old room, and its own room id of 0 would go untested.
        me->leaveRoom();
        if (c.inRoom)
            me->roomId = 7;
        me->chips = minBet + c.chipsAboveMinBet;
        msg_w2c_room_invited invitation;
        invitation.set_pid(kSomeoneElse);
        invitation.set_playername("Eve");
        invitation.set_game(2);
        invitation.set_roomsubtype(1);
        invitation.set_roomlv(1);
        invitation.set_roomid(c.roomId);
        fromServer(ID1_CW_ROOM, ID2_W2C_ROOM_INVITED, 0, &invitation);
        // Two things hold an invitation back: the player is already in a room, or the invitation
        // names room 0.
        const bool offered = !c.inRoom && c.roomId != 0;
        ASSERT_EQ(messageBox(), offered ? text("common_player") + "Eve" + text("room_invite_game") : kNoBox) << c.name;
        if (offered) {
            EXPECT_TRUE(boxAsks()) << c.name;
            answer(c.accepted);
        }
        EXPECT_EQ(messageBox(), c.box ? text(c.box) : kNoBox) << c.name;
        closeBox();
        // This relies on sent() handing over only what was sent since the last call: the first row
        // expects one packet and the second none, on the same connection.
        const auto packets = sent();
        ASSERT_EQ(packets.size(), c.enters ? 1u : 0u) << c.name;
        // The checks below read packets[0], which does not exist in rows that send nothing.
        if (!c.enters)
            continue;
        EXPECT_EQ(packets[0].head.id1, ID1_CG);
        EXPECT_EQ(packets[0].head.id2, ID2_C2G_ENTER_ROOM_REQ);
        EXPECT_EQ(packets[0].head.code, 18);
        const auto request = packets[0].as<msg_c2g_enter_room_req>();
        EXPECT_EQ((std::vector<int>{request.game(), request.roomsubtype(), request.roomlv(), request.roomid()}),
                  (std::vector<int>{2, 1, 1, 42}));
    }
}

} // namespace
} // namespace prehandler_test
