#include "services/SocialService.h"

#include "data/Accounts.h"
#include "data/Database.h"
#include "data/Friends.h"
#include "data/Ledger.h"
#include "data/Likes.h"
#include "rooms/RoomService.h"
#include "services/Request.h"
#include "services/Router.h"
#include "sessions/Client.h"
#include "sessions/Sessions.h"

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
    router.on(protocol::kLike, [this](Client& c, const Packet& p) { like(c, p); });
    router.on(protocol::kRoomInvite, [this](Client& c, const Packet& p) { invite(c, p); });
}

// The liker hears 33 or 34; when both sit in one room, the others there see the like fly.
// A refusal carries no body, so no room animates it.
void SocialService::like(Client& client, const Packet& packet) {
    msg_c2g_like request;
    if (!Request::parse(client, packet, request))
        return;
    const std::int32_t from = client.uid();
    const std::int32_t to = request.uid();
    const bool allowed = to != from && _accounts.exists(to) && _likes.coolDownLeft(from, to) == 0;
    if (!allowed || !_database.transaction([&] { return _likes.record(from, to) && _ledger.addLike(to); })) {
        Request::refuse(client, packet, "unknown player, oneself or cooling down");
        client.send(protocol::kLikeReply, protocol::code::kLikeRefused);
        return;
    }
    msg_g2c_like_res result;
    result.set_frompid(static_cast<std::uint32_t>(from));
    result.set_topid(static_cast<std::uint32_t>(to));
    client.send(protocol::kLikeReply, protocol::code::kLikeAccepted, &result);
    const Room* room = _rooms.roomOf(from);
    if (room && _rooms.roomOf(to) == room) {
        for (const auto& [seat, uid] : room->seats()) {
            if (uid != from)
                _sessions.send(uid, protocol::kLikeReply, protocol::code::kNone, &result);
        }
    }
}

void SocialService::invite(Client& client, const Packet& packet) {
    msg_c2w_room_invite request;
    if (!Request::parse(client, packet, request))
        return;
    const Room* room = _rooms.roomOf(client.uid());
    const std::optional<PlayerRecord> inviter = _accounts.find(client.uid());
    if (!room || !inviter || request.fid_size() > kMaxInvited) {
        Request::refuse(client, packet, "not in a room or too many invited");
        client.send(protocol::kRoomInviteReply, protocol::code::kInvitationFailed);
        return;
    }
    msg_w2c_room_invited invitation;
    invitation.set_pid(client.uid());
    invitation.set_playername(inviter->nickname);
    invitation.set_game(room->kind().game);
    invitation.set_roomsubtype(room->kind().subType);
    invitation.set_roomlv(room->kind().level);
    invitation.set_roomid(room->roomId());
    int sent = 0;
    const std::set<std::int32_t> invited(request.fid().begin(), request.fid().end());
    for (const std::int32_t uid : invited) {
        const bool reachable = _friends.isFriend(client.uid(), uid) && _sessions.isOnline(uid) && !room->seatOf(uid);
        if (!reachable)
            continue;
        _sessions.send(uid, protocol::kRoomInvited, protocol::code::kNone, &invitation);
        ++sent;
    }
    if (sent == 0)
        Request::refuse(client, packet, "no invited friend online");
    client.send(protocol::kRoomInviteReply,
                sent > 0 ? protocol::code::kInvitationSent : protocol::code::kInvitationFailed);
}

} // namespace server
