#include "rooms/Room.h"

#include "rooms/TableServices.h"
#include "rooms/TableTimer.h"
#include "sessions/Sessions.h"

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

void Room::send(std::int32_t uid, protocol::MessageId id, std::uint16_t code,
                const google::protobuf::MessageLite* body) {
    _sessions.send(uid, id, code, body);
}

void Room::broadcast(protocol::MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                     std::int32_t exceptUid) {
    for (const auto& [seat, uid] : _seats) {
        if (uid != exceptUid)
            _sessions.send(uid, id, code, body);
    }
}

std::unique_ptr<TableTimer> Room::makeTimer() { return std::make_unique<TableTimer>(_io, _services.clock); }

} // namespace server
