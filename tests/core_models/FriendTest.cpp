/*
 * Runs a Friend list through its life: single additions, state changes, removal, and the two
 * server lists that update it in bulk. Those lists have the same message type but different
 * effects: replaceFriends() swaps the whole contents, while setOnlineFriends() keeps the members
 * and changes only their states. The helpers build the messages and reduce a list to ids or one
 * state for comparison.
 */
#include "core/Friend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

msg_friend friendOf(std::int32_t uid, e_friend_state state, const char* nickname = "Pal") {
    msg_friend info;
    info.set_uid(uid);
    info.set_sex(1);
    info.set_face(2);
    info.set_nickname(nickname);
    info.set_state(state);
    return info;
}

// add_friends() returns a pointer to a new entry in the message, and the assignment copies the
// friend into it.
msg_w2c_get_friend_list listOf(std::initializer_list<msg_friend> friends) {
    msg_w2c_get_friend_list list;
    for (const msg_friend& info : friends)
        *list.add_friends() = info;
    return list;
}

// Ids are collected in iteration order and not sorted, so comparing them also checks the order of
// the list.
std::vector<std::int32_t> idsOf(const Friend& list) {
    std::vector<std::int32_t> ids;
    for (const auto& [uid, info] : list.friends())
        ids.push_back(uid);
    return ids;
}

e_friend_state stateOf(const Friend& list, std::int32_t uid) {
    FriendInfo info;
    // EXPECT is needed here because ASSERT returns without a value, which a function with a result
    // does not allow. After a failed lookup the test is marked failed but goes on.
    EXPECT_TRUE(list.getFirend(uid, info));
    return info.state;
}

TEST(FriendList, AddingOverwritesAndKeepsIdOrder) {
    Friend list;
    list.addFriend(30, 2, 5, "Cat", offline);
    list.addFriend(10, 1, 1, "Ann", online);
    // The second entry for id 30 changes sex, face, name and state, so a field that was not
    // overwritten would show.
    list.addFriend(30, 1, 9, "Cathy", online);

    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{10, 30}));
    FriendInfo info;
    ASSERT_TRUE(list.getFirend(30, info));
    EXPECT_EQ(info.uid, 30);
    EXPECT_EQ(info.sex, 1);
    EXPECT_EQ(info.face, 9);
    EXPECT_EQ(info.nickname, "Cathy");
    EXPECT_EQ(info.state, online);
    EXPECT_FALSE(list.getFirend(20, info));
    EXPECT_FALSE(list.hasFirend(20));
}

TEST(FriendList, StateChangesOnlyForKnownFriends) {
    Friend list;
    list.addFriend(friendOf(1, online));
    list.addFriend(friendOf(2, online));
    list.updateFriend(3, online);
    EXPECT_FALSE(list.hasFirend(3)) << "a state change adds nobody";
    list.updateFriend(2, offline);
    EXPECT_EQ(stateOf(list, 2), offline);

    list.setAllOffline();
    EXPECT_EQ(stateOf(list, 1), offline);
    list.delFriend(1);
    // Deleting an unknown id does nothing.
    list.delFriend(99);
    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{2}));
    list.clearFriends();
    EXPECT_TRUE(list.friends().empty());
}

TEST(FriendList, TheLoginListReplacesEveryone) {
    Friend list;
    list.addFriend(friendOf(7, online, "Old"));
    // Friend 7 is not in the new list and disappears, and the states come from the message, so Eve
    // is offline.
    list.replaceFriends(listOf({friendOf(5, offline, "Eve"), friendOf(3, online, "Dan")}));

    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{3, 5}));
    FriendInfo info;
    ASSERT_TRUE(list.getFirend(5, info));
    EXPECT_EQ(info.nickname, "Eve");
    EXPECT_EQ(info.state, offline);
}

TEST(FriendList, TheOnlineListMarksEveryoneElseOffline) {
    Friend list;
    // Starts with both states so that changes in each direction are visible: 1 and 2 go offline
    // because they are not listed, and 3 comes online.
    list.replaceFriends(listOf({friendOf(1, online), friendOf(2, online), friendOf(3, offline)}));
    // Listed with any state, a friend is online; a stranger in the list is ignored.
    list.setOnlineFriends(listOf({friendOf(3, offline), friendOf(42, online)}));

    EXPECT_EQ(stateOf(list, 1), offline);
    EXPECT_EQ(stateOf(list, 2), offline);
    EXPECT_EQ(stateOf(list, 3), online);
    EXPECT_FALSE(list.hasFirend(42));
}

} // namespace
