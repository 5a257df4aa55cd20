// Sections: set-up and lookups, entering a room, the room scene's requests (entered, chat,
// leave, game requests), and leaving.
#include "server/rooms/RoomService.h"

#include "common/GameConfig.h"
#include "common/ItemCatalogue.h"
#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/core/TextRules.h"
#include "server/data/Accounts.h"
#include "server/data/Gifts.h"
#include "server/rooms/GameList.h"
#include "server/rooms/GiftInfo.h"
#include "server/rooms/JoinNotice.h"
#include "server/rooms/TableServices.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

namespace server {

namespace {

constexpr std::size_t kMaxChatBytes = 50;

// Answers with the code alone and no body. In `enter`, each refusal after a successful parse goes
// through here.
void refuseEntry(Client& client, const Packet& packet, std::uint16_t code, const char* reason) {
    Request::refuse(client, packet, reason);
    client.send(MessageId{ID1_CG, ID2_G2C_ENTRE_ROOM_RES}, code);
}

} // namespace

// ---- set-up and lookups ----

RoomService::RoomService(Router& router, Sessions& sessions, Accounts& accounts, Gifts& gifts, const GameList& games,
                         TableServices& services, boost::asio::io_context& io, const common::ItemCatalogue& items)
    : _sessions(sessions), _accounts(accounts), _gifts(gifts), _games(games), _services(services), _io(io),
      _items(items) {
    // The handlers capture `this`, so the service must outlive the router's use of them.
    router.on(MessageId{ID1_CG, ID2_C2G_ENTER_ROOM_REQ}, [this](Client& c, const Packet& p) { enter(c, p); });
    router.on(MessageId{ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED}, [this](Client& c, const Packet& p) { roomEntered(c, p); });
    router.on(MessageId{ID1_CG_ROOM, ID2_C2G_ROOM_CHAT}, [this](Client& c, const Packet& p) { chat(c, p); });
    router.on(MessageId{ID1_CG_ROOM, ID2_C2G_LEAVE_ROOM_REQ}, [this](Client& c, const Packet& p) { leave(c, p); });
    // The games share one handler, which finds the game again from the packet's group.
    for (const GameRecord& game : _games.records())
        router.onGroup(game.group, [this](Client& c, const Packet& p) { gameRequest(c, p); });
}

// A player maps to a room id, and that id must still be in `_rooms`, or `at` throws.
// `removePlayer` keeps this true by dropping the player's entry before it may close the room.
const Room* RoomService::roomOf(std::int32_t uid) const {
    const auto found = _roomOfPlayer.find(uid);
    return found == _roomOfPlayer.end() ? nullptr : _rooms.at(found->second).get();
}

Room* RoomService::roomOf(std::int32_t uid) { return const_cast<Room*>(std::as_const(*this).roomOf(uid)); }

// The map is ordered by id, so the oldest open room with a free seat is filled first.
Room* RoomService::findRoomWithSeat(const RoomKind& kind) {
    for (auto& [id, room] : _rooms) {
        const RoomKind& other = room->kind();
        // The bet limits need no comparing, because `roomKind` derives them from these same three
        // numbers.
        const bool sameKind = other.game == kind.game && other.subType == kind.subType && other.level == kind.level;
        if (sameKind && room->freeSeat())
            return room.get();
    }
    return nullptr;
}

std::optional<RoomKind> RoomService::roomKind(std::int32_t game, std::int32_t subType, std::int32_t level) const {
    const std::int64_t minBet = common::GameConfig::roomMinBet(game, subType, level);
    // A minimum bet of zero or less means there is no such room. Checking the game here lets
    // `enter` and `openRoom` use the result of `ofGame` without a null check.
    if (minBet <= 0 || !_games.ofGame(game))
        return std::nullopt;
    return RoomKind{game,
                    subType,
                    level,
                    minBet,
                    common::GameConfig::roomMaxBet(game, subType, level),
                    static_cast<std::int32_t>(common::GameConfig::roomMaxPlayer(game))};
}

Room& RoomService::openRoom(const RoomKind& kind) {
    const std::int32_t id = _nextRoomId++;
    auto room = std::make_unique<Room>(id, kind, _sessions, _io, _services);
    // The table may keep a reference to the room: moving the pointer into the map below does not
    // move the room itself.
    room->setTable(_games.ofGame(kind.game)->makeTable(*room));
    // Taken before the move, which leaves `room` empty.
    Room& opened = *room;
    _rooms.emplace(id, std::move(room));
    return opened;
}

// ---- entering a room ----

void RoomService::enter(Client& client, const Packet& packet) {
    msg_c2g_enter_room_req request;
    if (!Request::parse(client, packet, request))
        return;
    // A player sits in one room at a time, since `_roomOfPlayer` holds a single room id for each
    // uid.
    if (roomOf(client.uid())) {
        refuseEntry(client, packet, common::code::kRoomEntryFailed, "already in a room");
        return;
    }
    // The client names only the game, subtype and level; the bet limits come from the
    // configuration.
    const std::optional<RoomKind> kind = roomKind(request.game(), request.roomsubtype(), request.roomlv());
    const std::optional<PlayerRecord> player = _accounts.find(client.uid());
    if (!kind || !player) {
        refuseEntry(client, packet, common::code::kRoomEntryFailed, "no such game or level");
        return;
    }
    // With bets from 100 to 5000, a player holding 1000 may enter a game that asks for the
    // smallest bet but not one that asks for the largest.
    if (player->chips < _games.ofGame(kind->game)->entryMinimum(*kind)) {
        refuseEntry(client, packet, common::code::kRoomEntryFailed, "chips below the room's minimum");
        return;
    }
    Room* room = nullptr;
    if (request.has_roomid()) {
        const auto found = _rooms.find(request.roomid());
        room = found == _rooms.end() ? nullptr : found->second.get();
        // The chips were checked against the requested kind, so that check holds for this room
        // only when the kinds match.
        const bool matches = room && room->kind().game == kind->game && room->kind().subType == kind->subType &&
                             room->kind().level == kind->level;
        if (!matches) {
            refuseEntry(client, packet, common::code::kRoomUnknown, "no such room");
            return;
        }
        // A player who named a full room is refused, not moved to another one; only a request
        // without a room id searches or opens rooms.
        if (!room->freeSeat()) {
            refuseEntry(client, packet, common::code::kRoomFull, "room full");
            return;
        }
    } else {
        room = findRoomWithSeat(*kind);
        if (!room)
            room = &openRoom(*kind);
    }
    seatPlayer(client, *room, *player);
}

void RoomService::seatPlayer(Client& client, Room& room, const PlayerRecord& player) {
    // The caller must have made sure of a free seat, as an empty result is dereferenced here.
    const std::int32_t seat = *room.freeSeat();
    // Seat and room are both recorded before anything is sent, so the table already finds the
    // player seated in `onSeated`.
    room.seat(player.uid, seat);
    _roomOfPlayer[player.uid] = room.roomId();

    msg_c2g_enter_room_rsp reply;
    reply.set_roomid(room.roomId());
    reply.set_game(room.kind().game);
    reply.set_roomsubtype(room.kind().subType);
    reply.set_roomlv(room.kind().level);
    reply.set_seatid(seat);
    // The reply goes first, so the client learns its room and seat before any message the table
    // sends from `onSeated`.
    client.send(MessageId{ID1_CG, ID2_G2C_ENTRE_ROOM_RES}, common::code::kRoomEntered, &reply);

    const msg_g2c_room_player_join notice = joinNotice(player, seat);
    // The newcomer is left out here and hears of the others in `roomEntered`, once its scene is
    // ready.
    room.broadcast(MessageId{ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN}, common::code::kNone, &notice, player.uid);
    room.table().onSeated(player.uid, seat);
    Log::line("%s: seated in room %d (game %d level %d) at seat %d", client.describe().c_str(), room.roomId(),
              room.kind().game, room.kind().level, seat);
}

msg_g2c_room_player_join RoomService::joinNotice(const PlayerRecord& player, std::int32_t seat) {
    msg_g2c_room_player_join notice = JoinNotice::of(player.uid, player, seat);
    // Only the newest gift counts: when it has run out or its item is unknown, no older one is
    // tried.
    const std::vector<Gifts::Received> newest = _gifts.received(player.uid, 1);
    Item item;
    if (newest.empty() || !_items.getItem(newest.front().itemId, item))
        return notice;
    const Gifts::Received& gift = newest.front();
    // A gift received at 1000 that lasts 600 has 150 seconds left at 1450; at 1600 the result is 0
    // and the notice goes out without it.
    const std::int64_t secondsLeft = gift.at + item.duration - _services.clock.now();
    if (secondsLeft <= 0)
        return notice;
    notice.set_giftlefttime(static_cast<std::uint32_t>(secondsLeft));
    GiftInfo::fill(*notice.mutable_giftinfo(), gift);
    return notice;
}

// ---- the room scene's requests ----

void RoomService::roomEntered(Client& client, const Packet& packet) {
    Room* room = roomOf(client.uid());
    if (!room) {
        Request::refuse(client, packet, "not in a room");
        return;
    }
    for (const auto& [seat, uid] : room->seats()) {
        // Bots are tried first because they have no account to look up.
        if (room->introduceBot(uid, client.uid()))
            continue;
        // The player's own seat gives nothing and is skipped, as is a uid whose account is not
        // found.
        const std::optional<PlayerRecord> other = uid == client.uid() ? std::nullopt : _accounts.find(uid);
        if (!other)
            continue;
        const msg_g2c_room_player_join notice = joinNotice(*other, seat);
        client.send(MessageId{ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN}, common::code::kNone, &notice);
    }
    // Comes after the join notices, so the client knows who is seated before the table sends its
    // state.
    room->table().onRoomEntered(client.uid());
}

void RoomService::chat(Client& client, const Packet& packet) {
    msg_c2g_room_chat request;
    if (!Request::parse(client, packet, request))
        return;
    Room* room = roomOf(client.uid());
    if (!room) {
        Request::refuse(client, packet, "not in a room");
        return;
    }
    if (request.msg().empty() || !TextRules::isPlainText(request.msg(), kMaxChatBytes)) {
        Request::refuse(client, packet, "chat line empty, too long or not plain text");
        return;
    }
    const std::optional<PlayerRecord> player = _accounts.find(client.uid());
    if (!player)
        return;
    msg_g2c_room_chat line;
    line.set_uid(client.uid());
    line.set_nickname(player->nickname);
    line.set_msg(request.msg());
    // Nobody is excepted, so the speaker gets the line back too.
    room->broadcast(MessageId{ID1_CG_ROOM, ID2_G2C_ROOM_CHAT}, common::code::kNone, &line);
}

void RoomService::leave(Client& client, const Packet&) {
    // Does nothing for a player in no room, yet the reply below is still sent.
    removePlayer(client.uid());
    client.send(MessageId{ID1_CG_ROOM, ID2_G2C_LEAVE_ROOM_RES}, common::code::kNone);
}

void RoomService::gameRequest(Client& client, const Packet& packet) {
    Room* room = roomOf(client.uid());
    const GameRecord* game = _games.ofGroup(packet.id1);
    // The packet's group must belong to the game of the player's own room; a request for another
    // game never reaches the table.
    if (!room || !game || room->kind().game != game->game) {
        Request::refuse(client, packet, "not at a table of this game");
        return;
    }
    if (!room->table().handle(client.uid(), packet))
        Request::refuse(client, packet, "refused by the table");
}

// ---- leaving ----

void RoomService::onOffline(Client& client) { removePlayer(client.uid()); }

// Shared by leaving and going offline. The seat is freed first, so the leave notice does not go to
// the leaver and the table sees the seat empty in `onLeft`.
void RoomService::removePlayer(std::int32_t uid) {
    Room* room = roomOf(uid);
    if (!room)
        return;
    const std::optional<std::int32_t> seat = room->unseat(uid);
    _roomOfPlayer.erase(uid);
    msg_g2c_player_leave_room notice;
    notice.set_uid(uid);
    if (seat)
        notice.set_seat(*seat);
    room->broadcast(MessageId{ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE}, common::code::kNone, &notice);
    // The table gets -1 when no seat was found.
    room->table().onLeft(uid, seat.value_or(-1));
    // Must stay last, because erasing destroys the room and its table. A room with two bots and no
    // player has two seats taken and two profiles, so it closes.
    if (room->hasNoPlayers())
        _rooms.erase(room->roomId());
}

} // namespace server
