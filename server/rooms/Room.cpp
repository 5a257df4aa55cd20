/*
 * Keeps one map from seat to uid for players and bots alike, and a second map with the bots'
 * profiles. A bot must be in both or in neither, because `hasNoPlayers` compares the two sizes.
 * Seating or unseating a bot also broadcasts the notice, while `seat` and `unseat` change the map
 * alone and leave the notices to the caller. Messages go out through the sessions, to players
 * only.
 */
#include "server/rooms/Room.h"

#include "common/ResultCodes.h"
#include "server/rooms/JoinNotice.h"
#include "server/rooms/TableServices.h"
#include "server/rooms/TableTimer.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

namespace server {

Room::Room(std::int32_t id, RoomKind kind, Sessions& sessions, boost::asio::io_context& io, TableServices& services)
    : _id(id), _kind(kind), _sessions(sessions), _io(io), _services(services) {}

Room::~Room() = default;

std::optional<std::int32_t> Room::freeSeat() const {
    for (std::int32_t seat = 0; seat < _kind.seats; ++seat) {
        if (_seats.count(seat) == 0)
            return seat;
    }
    return std::nullopt;
}

std::optional<std::int32_t> Room::unseat(std::int32_t uid) {
    const std::optional<std::int32_t> seat = seatOf(uid);
    if (seat)
        _seats.erase(*seat);
    return seat;
}

std::optional<std::int32_t> Room::seatOf(std::int32_t uid) const {
    for (const auto& [seat, seated] : _seats) {
        if (seated == uid)
            return seat;
    }
    return std::nullopt;
}

// ---- bots ----

std::optional<std::int32_t> Room::seatBot(const BotProfile& bot) {
    const std::optional<std::int32_t> seat = freeSeat();
    if (!seat)
        return std::nullopt;
    // Uids are used up and not given again in this room: after -2 leaves, the next bot is still
    // -3.
    const std::int32_t uid = _nextBotUid--;
    // The profile must be stored before the notice is built, since `botJoinNotice` reads it from
    // `_bots`.
    _bots.emplace(uid, bot);
    _seats[*seat] = uid;
    const msg_g2c_room_player_join notice = botJoinNotice(uid, *seat);
    broadcast({ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN}, common::code::kNone, &notice);
    return uid;
}

bool Room::unseatBot(std::int32_t uid) {
    // Erasing the profile doubles as the check: a player's uid has none, so the call ends before a
    // seat is touched.
    if (_bots.erase(uid) == 0)
        return false;
    const std::optional<std::int32_t> seat = unseat(uid);
    msg_g2c_player_leave_room notice;
    notice.set_uid(uid);
    if (seat)
        notice.set_seat(*seat);
    broadcast({ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE}, common::code::kNone, &notice);
    return true;
}

// The pointer stays valid while other bots come and go, until this bot is unseated.
BotProfile* Room::bot(std::int32_t uid) {
    const auto found = _bots.find(uid);
    return found == _bots.end() ? nullptr : &found->second;
}

bool Room::introduceBot(std::int32_t botUid, std::int32_t toUid) {
    // A seated player's uid also gives false, which tells the caller to build the notice from the
    // account instead.
    const std::optional<std::int32_t> seat = _bots.count(botUid) == 0 ? std::nullopt : seatOf(botUid);
    if (!seat)
        return false;
    const msg_g2c_room_player_join notice = botJoinNotice(botUid, *seat);
    send(toUid, {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN}, common::code::kNone, &notice);
    return true;
}

msg_g2c_room_player_join Room::botJoinNotice(std::int32_t uid, std::int32_t seat) const {
    return JoinNotice::of(uid, _bots.at(uid), seat);
}

// ---- sending ----

void Room::send(std::int32_t uid, MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body) {
    if (isBot(uid))
        return;
    _sessions.send(uid, id, code, body);
}

void Room::broadcast(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                     std::int32_t exceptUid) {
    // The default `exceptUid` of 0 matches nobody, as accounts are positive and bots negative.
    for (const auto& [seat, uid] : _seats) {
        if (uid != exceptUid && !isBot(uid))
            _sessions.send(uid, id, code, body);
    }
}

std::unique_ptr<TableTimer> Room::makeTimer() { return std::make_unique<TableTimer>(_io, _services.clock); }

} // namespace server
