/*
 * Drives friend lists and room invitations through client connections and checks the reply codes
 * and the pushed notices. Every test starts its own server, joins its players and builds on the
 * lists it has made so far, so later steps depend on earlier ones. Friendship is one-sided at
 * first: adding someone fills the adder's list and notifies the other, and the pair is mutual once
 * the other adds back. An invitation needs a sender who sits in a room and a receiver on the
 * sender's list.
 */
#include "ServerTest.h"

namespace {

class FriendTest : public ServerTest {
protected:
    ServerPacket addFriend(Player& player, std::int32_t uid) {
        msg_c2w_add_friend request;
        request.set_uid(uid);
        return ask(player, 16, 3, 0, &request, 4);
    }

    msg_w2c_get_friend_list friendList(Player& player, std::uint16_t kind) {
        const ServerPacket reply = ask(player, 16, 1, kind, nullptr, 2);
        EXPECT_EQ(reply.code, kind) << "the list echoes the kind asked for";
        return reply.as<msg_w2c_get_friend_list>();
    }
};

TEST_F(FriendTest, AddingNotifiesTheOtherWhoAcceptsByAddingBack) {
    startServer();
    Player ann = join("device-ann");
    Player bob = join("device-bob");

    const ServerPacket added = addFriend(ann, bob.uid);
    ASSERT_EQ(added.code, 82);
    EXPECT_EQ(added.as<msg_friend>().uid(), bob.uid);
    EXPECT_EQ(added.as<msg_friend>().state(), online);
    const auto notice = bob.gate->waitFor(16, 5);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->as<msg_w2c_add_friend_notify>().uid(), ann.uid);
    EXPECT_EQ(notice->as<msg_w2c_add_friend_notify>().nickname(), "Guest" + std::to_string(ann.uid));

    ASSERT_EQ(addFriend(bob, ann.uid).code, 82) << "accepting the request";
    EXPECT_TRUE(ann.gate->nothingFor(16, 5)) << "no request back once both are friends";
    ASSERT_EQ(friendList(bob, 80).friends_size(), 1);

    // 84 marks someone already on the list; 83 covers both oneself and a uid that no player has.
    EXPECT_EQ(addFriend(ann, bob.uid).code, 84);
    EXPECT_EQ(addFriend(ann, ann.uid).code, 83);
    EXPECT_EQ(addFriend(ann, 424242).code, 83);

    // Dropping the gate connection takes bob offline while he stays on ann's list, so kind 80
    // returns both friends and kind 81 just cid.
    bob.gate.reset();
    Player cid = join("device-cid");
    ASSERT_EQ(addFriend(ann, cid.uid).code, 82);
    const msg_w2c_get_friend_list all = friendList(ann, 80);
    ASSERT_EQ(all.friends_size(), 2);
    EXPECT_EQ(all.friends(0).uid(), bob.uid);
    EXPECT_EQ(all.friends(0).state(), offline);
    EXPECT_EQ(all.friends(1).state(), online);
    const msg_w2c_get_friend_list onlineOnly = friendList(ann, 81);
    ASSERT_EQ(onlineOnly.friends_size(), 1);
    EXPECT_EQ(onlineOnly.friends(0).uid(), cid.uid);

    msg_c2w_del_friend remove;
    remove.set_uid(bob.uid);
    const ServerPacket removed = ask(ann, 16, 6, 0, &remove, 7);
    EXPECT_EQ(removed.code, 87);
    EXPECT_EQ(removed.as<msg_w2c_del_friend>().uid(), bob.uid);
    // The second removal finds bob gone from the list and is refused with 88, which leaves cid as
    // the one friend.
    EXPECT_EQ(ask(ann, 16, 6, 0, &remove, 7).code, 88);
    EXPECT_EQ(friendList(ann, 80).friends_size(), 1);
}

TEST_F(FriendTest, FullListsRefuseWithTheirOwnCodes) {
    startServer({"--friend-limit", "1"});
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");

    ASSERT_EQ(addFriend(ann, bob.uid).code, 82);
    EXPECT_EQ(addFriend(ann, cid.uid).code, 85) << "ann's own list is full";
    // cid's own list is empty, so the refusal comes from ann's: its one place is taken by bob.
    EXPECT_EQ(addFriend(cid, ann.uid).code, 86) << "ann could never add cid back";
    EXPECT_EQ(addFriend(bob, ann.uid).code, 82) << "adding back someone who lists you needs no room on their list";
}

TEST_F(FriendTest, InvitationsReachOnlineFriendsOnly) {
    startServer();
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");
    // bob does not add ann back; being on ann's list is enough for her to invite him.
    ASSERT_EQ(addFriend(ann, bob.uid).code, 82);

    msg_c2w_room_invite invite;
    invite.add_fid(bob.uid);
    EXPECT_EQ(ask(ann, 17, 1, 0, &invite, 2).code, 90) << "not in a room";

    const ServerPacket entered = enterRoom(ann, 3, 1);
    ASSERT_EQ(entered.code, 20);
    // The message is reused, so it ends up holding bob, cid and bob again. One invitation getting
    // out is enough for 89; 90 is the answer when nobody can be invited.
    invite.add_fid(cid.uid); // not a friend
    invite.add_fid(bob.uid);
    EXPECT_EQ(ask(ann, 17, 1, 0, &invite, 2).code, 89);
    const auto invited = bob.gate->waitFor(17, 3);
    ASSERT_TRUE(invited);
    const auto invitation = invited->as<msg_w2c_room_invited>();
    EXPECT_EQ(invitation.pid(), ann.uid);
    EXPECT_EQ(invitation.game(), 3);
    EXPECT_EQ(invitation.roomlv(), 1);
    EXPECT_EQ(invitation.roomid(), entered.as<msg_c2g_enter_room_rsp>().roomid());
    EXPECT_TRUE(bob.gate->nothingFor(17, 3)) << "a friend named twice is invited once";
    EXPECT_TRUE(cid.gate->nothingFor(17, 3));

    ASSERT_EQ(enterRoom(bob, 3, 1, invitation.roomid()).code, 20) << "the invitation leads into the room";
    EXPECT_EQ(ask(ann, 17, 1, 0, &invite, 2).code, 90) << "bob is seated already and cid is no friend";
}

} // namespace
