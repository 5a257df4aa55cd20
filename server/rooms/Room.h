#pragma once

#include "rooms/GameTable.h"
#include "rooms/RoomKind.h"
#include "rooms/TableContext.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace boost::asio {
class io_context;
}

namespace server {

class Clock;
class Sessions;
struct TableServices;

// One open room: its seats (numbered from 0) and its game table.
class Room : public TableContext {
public:
    Room(std::int32_t id, RoomKind kind, Sessions& sessions, boost::asio::io_context& io, TableServices& services);
    ~Room() override;

    void setTable(std::unique_ptr<GameTable> table) { _table = std::move(table); }
    GameTable& table() { return *_table; }

    // The lowest free seat; nothing when the room is full.
    std::optional<std::int32_t> freeSeat() const;
    bool isEmpty() const { return _seats.empty(); }
    void seat(std::int32_t uid, std::int32_t seat) { _seats[seat] = uid; }
    // The seat the player left; nothing when the player was not seated.
    std::optional<std::int32_t> unseat(std::int32_t uid);
    std::optional<std::int32_t> seatOf(std::int32_t uid) const;

    std::int32_t roomId() const override { return _id; }
    const RoomKind& kind() const override { return _kind; }
    const std::map<std::int32_t, std::int32_t>& seats() const override { return _seats; }
    void send(std::int32_t uid, protocol::MessageId id, std::uint16_t code,
              const google::protobuf::MessageLite* body = nullptr) override;
    void broadcast(protocol::MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                   std::int32_t exceptUid = 0) override;
    std::unique_ptr<TableTimer> makeTimer() override;
    TableServices& services() override { return _services; }

private:
    const std::int32_t _id;
    const RoomKind _kind;
    Sessions& _sessions;
    boost::asio::io_context& _io;
    TableServices& _services;
    std::map<std::int32_t, std::int32_t> _seats;
    std::unique_ptr<GameTable> _table;
};

} // namespace server
