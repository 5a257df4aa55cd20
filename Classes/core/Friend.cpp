/*
 * Keeps the friend map in step with the server's messages: a full list replaces the map, while an
 * online list only changes the state of ids already in it.
 */
#include "core/Friend.h"

void Friend::addFriend(std::int32_t uid, std::int32_t sex, std::int32_t face, const std::string& nickname,
                       e_friend_state state) {
    _friends[uid] = FriendInfo{uid, sex, face, nickname, state};
}

void Friend::addFriend(const msg_friend& info) {
    addFriend(info.uid(), info.sex(), info.face(), info.nickname(), info.state());
}

void Friend::delFriend(std::int32_t uid) { _friends.erase(uid); }

void Friend::clearFriends() { _friends.clear(); }

void Friend::setAllOffline() {
    for (auto& [uid, info] : _friends)
        info.state = offline;
}

void Friend::updateFriend(std::int32_t uid, e_friend_state state) {
    const auto found = _friends.find(uid);
    if (found != _friends.end())
        found->second.state = state;
}

bool Friend::hasFirend(std::int32_t uid) const { return _friends.contains(uid); }

// Writes out only on success, and then as a copy, which later changes to the map do not reach.
bool Friend::getFirend(std::int32_t uid, FriendInfo& out) const {
    const auto found = _friends.find(uid);
    if (found == _friends.end())
        return false;
    out = found->second;
    return true;
}

void Friend::replaceFriends(const msg_w2c_get_friend_list& list) {
    clearFriends();
    for (const msg_friend& info : list.friends())
        addFriend(info);
}

// With friends 1, 2 and 3 and a list of 2 and 9, all three first go offline, then 2 comes online
// and updateFriend ignores 9. The state inside the message is not read.
void Friend::setOnlineFriends(const msg_w2c_get_friend_list& list) {
    setAllOffline();
    for (const msg_friend& info : list.friends())
        updateFriend(info.uid(), online);
}
