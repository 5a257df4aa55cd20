/*
 * Handles likes and room invitations. Each handler parses the request, checks it against accounts,
 * friends, rooms and sessions, replies to the sender and passes the news to other players through
 * Sessions. A like is stored before anyone hears of it; an invitation is not stored here. A body
 * that does not parse is logged and gets no reply.
 */
#include "server/services/SocialService.h"

#include "common/ResultCodes.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Friends.h"
#include "server/data/Ledger.h"
#include "server/data/Likes.h"
#include "server/rooms/RoomService.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <set>

namespace server {

namespace {

// More than an invite window can offer; a longer list is someone spamming.
constexpr int kMaxInvited = 20;

} // namespace

SocialService::SocialService(Router& router, Database& database, Accounts& accounts, Likes& likes, Friends& friends,
                             Ledger& ledger, const RoomService& rooms, Sessions& sessions)
    : _database(database), _accounts(accounts), _likes(likes), _friends(friends), _ledger(ledger), _rooms(rooms),
      _sessions(sessions) {
    router.on(MessageId{ID1_CG_ACCOUNT, ID2_C2G_LIKE}, [this](Client& c, const Packet& p) { like(c, p); });
    router.on(MessageId{ID1_CW_ROOM, ID2_C2W_ROOM_INVITE}, [this](Client& c, const Packet& p) { invite(c, p); });
}

// The liker hears 33 or 34; when both sit in one room, the others there see the like fly.
// A refusal carries no body, so no room animates it.
void SocialService::like(Client& client, const Packet& packet) {
    msg_c2g_like request;
    if (!Request::parse(client, packet, request))
        return;
    const std::int32_t from = client.uid();
    const std::int32_t to = request.uid();
    // Zero left on the cooldown is required for this pair in this direction. The cheap test for
    // liking oneself comes first and spares the lookups.
    const bool allowed = to != from && _accounts.exists(to) && _likes.coolDownLeft(from, to) == 0;
    // The like record and the receiver's counter are written in one transaction, and the counter
    // is touched only after the record succeeded.
    if (!allowed || !_database.transaction([&] { return _likes.record(from, to) && _ledger.addLike(to); })) {
        Request::refuse(client, packet, "unknown player, oneself or cooling down");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_LIKE}, common::code::kLikeRefused);
        return;
    }
    msg_g2c_like_res result;
    result.set_frompid(static_cast<std::uint32_t>(from));
    result.set_topid(static_cast<std::uint32_t>(to));
    client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_LIKE}, common::code::kLikeAccepted, &result);
    const Room* room = _rooms.roomOf(from);
    // The null test on room matters: two players outside any room would otherwise compare equal
    // and the loop would read through a null pointer.
    if (room && _rooms.roomOf(to) == room) {
        for (const auto& [seat, uid] : room->seats()) {
            // The liker already has the reply above; the liked player is among those told here.
            if (uid != from)
                _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_LIKE}, common::code::kNone, &result);
        }
    }
}

void SocialService::invite(Client& client, const Packet& packet) {
    msg_c2w_room_invite request;
    if (!Request::parse(client, packet, request))
        return;
    const Room* room = _rooms.roomOf(client.uid());
    const std::optional<PlayerRecord> inviter = _accounts.find(client.uid());
    // The limit counts the raw list, so 21 entries are refused even if they all name one friend.
    if (!room || !inviter || request.fid_size() > kMaxInvited) {
        Request::refuse(client, packet, "not in a room or too many invited");
        client.send(MessageId{ID1_CW_ROOM, ID2_W2C_ROOM_INVITE}, common::code::kInvitationFailed);
        return;
    }
    msg_w2c_room_invited invitation;
    // Name and room details come from the server's own records, not from the request.
    invitation.set_pid(client.uid());
    invitation.set_playername(inviter->nickname);
    invitation.set_game(room->kind().game);
    invitation.set_roomsubtype(room->kind().subType);
    invitation.set_roomlv(room->kind().level);
    invitation.set_roomid(room->roomId());
    int sent = 0;
    // The set drops repeated ids, so a list of 7, 7, 9 invites two players, once each.
    const std::set<std::int32_t> invited(request.fid().begin(), request.fid().end());
    for (const std::int32_t uid : invited) {
        // An id that fails a test is skipped without failing the request: with three ids and one
        // reachable friend, sent is 1 and the inviter hears success.
        const bool reachable = _friends.isFriend(client.uid(), uid) && _sessions.isOnline(uid) && !room->seatOf(uid);
        if (!reachable)
            continue;
        _sessions.send(uid, MessageId{ID1_CW_ROOM, ID2_W2C_ROOM_INVITED}, common::code::kNone, &invitation);
        ++sent;
    }
    // An empty list ends up here too. This only logs; the reply below covers both outcomes.
    if (sent == 0)
        Request::refuse(client, packet, "no invited friend online");
    client.send(MessageId{ID1_CW_ROOM, ID2_W2C_ROOM_INVITE},
                sent > 0 ? common::code::kInvitationSent : common::code::kInvitationFailed);
}

} // namespace server
