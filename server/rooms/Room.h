#pragma once

#include "server/rooms/GameTable.h"
#include "server/rooms/RoomKind.h"
#include "server/rooms/TableContext.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class msg_g2c_room_player_join;

namespace boost::asio {
class io_context;
}

namespace server {

class Clock;
class Sessions;
struct TableServices;

// One open room: its seats (numbered from 0), the bots among them, and its game table.
class Room : public TableContext {
public:
    Room(std::int32_t id, RoomKind kind, Sessions& sessions, boost::asio::io_context& io, TableServices& services);
    ~Room() override;

    void setTable(std::unique_ptr<GameTable> table) { _table = std::move(table); }
    GameTable& table() { return *_table; }

    // The lowest free seat; nothing when the room is full.
    std::optional<std::int32_t> freeSeat() const;
    // No player is seated; bots alone do not keep a room open.
    bool hasNoPlayers() const { return _seats.size() == _bots.size(); }
    void seat(std::int32_t uid, std::int32_t seat) { _seats[seat] = uid; }
    // The seat the player left; nothing when the player was not seated.
    std::optional<std::int32_t> unseat(std::int32_t uid);
    // Sends the join notice of the bot `botUid` to the player `toUid`; false when it is no bot here.
    bool introduceBot(std::int32_t botUid, std::int32_t toUid);

    std::int32_t roomId() const override { return _id; }
    const RoomKind& kind() const override { return _kind; }
    const std::map<std::int32_t, std::int32_t>& seats() const override { return _seats; }
    std::optional<std::int32_t> seatOf(std::int32_t uid) const override;
    std::optional<std::int32_t> seatBot(const BotProfile& bot) override;
    bool unseatBot(std::int32_t uid) override;
    BotProfile* bot(std::int32_t uid) override;
    void send(std::int32_t uid, MessageId id, std::uint16_t code,
              const google::protobuf::MessageLite* body = nullptr) override;
    void broadcast(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                   std::int32_t exceptUid = 0) override;
    std::unique_ptr<TableTimer> makeTimer() override;
    TableServices& services() override { return _services; }

private:
    msg_g2c_room_player_join botJoinNotice(std::int32_t uid, std::int32_t seat) const;

    const std::int32_t _id;
    const RoomKind _kind;
    Sessions& _sessions;
    boost::asio::io_context& _io;
    TableServices& _services;
    std::map<std::int32_t, std::int32_t> _seats;
    std::map<std::int32_t, BotProfile> _bots;
    // Bots count down from -2: the client takes -1 for "no player in this seat", the wire
    // takes 0 for "nobody", and accounts are positive.
    static constexpr std::int32_t kFirstBotUid = -2;
    std::int32_t _nextBotUid = kFirstBotUid;
    std::unique_ptr<GameTable> _table;
};

} // namespace server
