/*
 * Handles the three friend requests that the constructor registers with the router: listing,
 * adding and removing. The acting player is taken from the connection (client.uid()), while the
 * body only names the other player. Friendship is asked for per direction, so one player can have
 * the other in the list without the reverse being true, and adding checks both directions. An add
 * first passes refusalOfAdding, then stores the friend together with the achievement progress,
 * then answers the client and finally tells the other player.
 */
#include "server/services/FriendService.h"

#include "common/ResultCodes.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Friends.h"
#include "server/services/AchievementService.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

namespace server {

namespace {

// The online state comes from the caller, which asks the sessions for it; the account record is
// not the source of it.
void fillFriend(msg_friend& entry, const PlayerRecord& player, bool isOnline) {
    entry.set_uid(player.uid);
    entry.set_sex(player.sex);
    entry.set_face(player.face);
    entry.set_nickname(player.nickname);
    entry.set_state(isOnline ? online : offline);
}

} // namespace

FriendService::FriendService(Router& router, Database& database, Accounts& accounts, Friends& friends,
                             AchievementService& achievements, Sessions& sessions, std::int32_t friendLimit)
    : _database(database), _accounts(accounts), _friends(friends), _achievements(achievements), _sessions(sessions),
      _friendLimit(friendLimit) {
    router.on(MessageId{ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST}, [this](Client& c, const Packet& p) { list(c, p); });
    router.on(MessageId{ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND}, [this](Client& c, const Packet& p) { add(c, p); });
    router.on(MessageId{ID1_CW_FRIEND, ID2_C2W_DEL_FRIEND}, [this](Client& c, const Packet& p) { remove(c, p); });
}

// Code 80 asks for the whole list, 81 for the friends online now; the reply echoes it.
void FriendService::list(Client& client, const Packet& packet) {
    const bool onlineOnly = packet.code == common::code::kOnlineFriendList;
    if (!onlineOnly && packet.code != common::code::kFullFriendList) {
        Request::refuse(client, packet, "unknown kind of friend list");
        return;
    }
    msg_w2c_get_friend_list reply;
    // A uid whose account is not found is left out, so the reply can be shorter than the stored
    // list.
    for (const std::int32_t uid : _friends.list(client.uid())) {
        const bool isOnline = _sessions.isOnline(uid);
        // For the online list an offline friend is skipped without an account lookup. With friends
        // 5 (online) and 9 (offline), code 81 looks up and returns only 5, while code 80 returns
        // both and marks 9 as offline.
        const std::optional<PlayerRecord> player = onlineOnly && !isOnline ? std::nullopt : _accounts.find(uid);
        if (player)
            fillFriend(*reply.add_friends(), *player, isOnline);
    }
    client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST}, packet.code, &reply);
}

// Returns the first reason that applies, or kNone when the add may go ahead. The order decides
// what the client hears: a player with a full list who names an existing friend gets
// kAlreadyFriend, not kOwnFriendListFull.
std::uint16_t FriendService::refusalOfAdding(std::int32_t uid, std::int32_t friendUid) {
    if (friendUid == uid || !_accounts.exists(friendUid))
        return common::code::kAddFriendFailed;
    if (_friends.isFriend(uid, friendUid))
        return common::code::kAlreadyFriend;
    // The limit is the largest size allowed: with a limit of 50, a player with 49 friends may add
    // one more and a player with 50 may not.
    if (_friends.count(uid) >= _friendLimit)
        return common::code::kOwnFriendListFull;
    // Adding back must stay possible for the other player.
    if (!_friends.isFriend(friendUid, uid) && _friends.count(friendUid) >= _friendLimit)
        return common::code::kOtherFriendListFull;
    return common::code::kNone;
}

void FriendService::add(Client& client, const Packet& packet) {
    msg_c2w_add_friend request;
    if (!Request::parse(client, packet, request))
        return;
    const std::int32_t uid = client.uid();
    const std::int32_t friendUid = request.uid();
    const std::uint16_t refusal = refusalOfAdding(uid, friendUid);
    if (refusal != common::code::kNone) {
        Request::refuse(client, packet, "cannot add that friend");
        // The code from refusalOfAdding goes out unchanged, so the client can tell a full list
        // from an existing friend.
        client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND}, refusal);
        return;
    }
    // The new entry and the achievement belong to one transaction, so neither is kept without the
    // other. setProgress takes a total, not a step, and the count is read after the add: a player
    // who had 4 friends reports 5. If the add fails, && skips the progress.
    const bool added = _database.transaction([&] {
        return _friends.add(uid, friendUid) &&
               _achievements.setProgress(uid, AchievementService::kOtherType, AchievementService::kFriendsSubtype,
                                         _friends.count(uid));
    });
    // Both records are needed below: the other player's for the reply, the sender's for the
    // nickname in the notice.
    const std::optional<PlayerRecord> other = _accounts.find(friendUid);
    const std::optional<PlayerRecord> self = _accounts.find(uid);
    if (!added || !other || !self) {
        Request::refuse(client, packet, "database failure");
        client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND}, common::code::kAddFriendFailed);
        return;
    }
    msg_friend entry;
    fillFriend(entry, *other, _sessions.isOnline(friendUid));
    client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND}, common::code::kFriendAdded, &entry);
    // When the other player already lists the sender, this was the adding back, and no notice is
    // sent. Otherwise two players adding each other would each get one.
    if (_friends.isFriend(friendUid, uid))
        return;
    msg_w2c_add_friend_notify notice;
    notice.set_uid(uid);
    notice.set_nickname(self->nickname);
    _sessions.send(friendUid, MessageId{ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND_NOTIFY}, common::code::kNone, &notice);
}

void FriendService::remove(Client& client, const Packet& packet) {
    msg_c2w_del_friend request;
    if (!Request::parse(client, packet, request))
        return;
    // The sender's uid goes first, as the owner of the list. A false result is answered as a
    // failed removal, and the achievement progress set by add is not touched here.
    if (!_friends.remove(client.uid(), request.uid())) {
        Request::refuse(client, packet, "not a friend");
        client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND}, common::code::kRemoveFriendFailed);
        return;
    }
    msg_w2c_del_friend reply;
    reply.set_uid(request.uid());
    client.send(MessageId{ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND}, common::code::kFriendRemoved, &reply);
}

} // namespace server
