#pragma once

#include "PB/message.pb.h"
#include "core/Singleton.h"

#include <cstdint>
#include <map>
#include <string>

struct FriendInfo {
    std::int32_t uid = 0;
    std::int32_t sex = 0;
    std::int32_t face = 0;
    std::string nickname;
    e_friend_state state = offline;
};

// The local player's friends by id. It survives a lost connection; the next login replaces it.
class Friend : public Singleton<Friend> {
public:
    // Inserts, or overwrites the friend with that id.
    void addFriend(std::int32_t uid, std::int32_t sex, std::int32_t face, const std::string& nickname,
                   e_friend_state state);
    void addFriend(const msg_friend& info);
    void delFriend(std::int32_t uid);
    void clearFriends();
    void setAllOffline();
    // Only a known friend changes.
    void updateFriend(std::int32_t uid, e_friend_state state);
    bool hasFirend(std::int32_t uid) const;
    bool getFirend(std::int32_t uid, FriendInfo& out) const;

    // The full list sent at login.
    void replaceFriends(const msg_w2c_get_friend_list& list);
    // The list of online friends: everyone else is offline; ids that are no friends are ignored.
    void setOnlineFriends(const msg_w2c_get_friend_list& list);

    // Ascending id, the order in which screens list friends.
    const std::map<std::int32_t, FriendInfo>& friends() const { return _friends; }

private:
    std::map<std::int32_t, FriendInfo> _friends;
};
