#pragma once

#include "server/net/MessageId.h"
#include "server/rooms/BotProfile.h"
#include "server/rooms/RoomKind.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace google::protobuf {
class MessageLite;
}

namespace server {

class TableTimer;
struct TableServices;

// The room as its game table sees it. Seats hold players and bots alike; a bot's uid is below 0,
// so it never matches an account.
class TableContext {
public:
    virtual ~TableContext() = default;

    static bool isBot(std::int32_t uid) { return uid < 0; }

    virtual std::int32_t roomId() const = 0;
    virtual const RoomKind& kind() const = 0;
    // Seat number to uid, for every seated player and bot.
    virtual const std::map<std::int32_t, std::int32_t>& seats() const = 0;
    virtual std::optional<std::int32_t> seatOf(std::int32_t uid) const = 0;

    // Seats a bot at the lowest free seat; the players hear of it as of a player who joins, and
    // so does everyone who enters later. Returns the bot's uid; nothing when the room is full.
    virtual std::optional<std::int32_t> seatBot(const BotProfile& bot) = 0;
    // The players hear that the bot has left, as of a player. False when `uid` is no bot here.
    virtual bool unseatBot(std::int32_t uid) = 0;
    // The bot's profile, for the table to keep its chips current (later join notices show them);
    // null when `uid` is no bot here.
    virtual BotProfile* bot(std::int32_t uid) = 0;

    // Nothing is sent to a bot.
    virtual void send(std::int32_t uid, MessageId id, std::uint16_t code,
                      const google::protobuf::MessageLite* body = nullptr) = 0;
    // To every seated player but `exceptUid` (0: to all).
    virtual void broadcast(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                           std::int32_t exceptUid = 0) = 0;
    // A timer on the server's thread that counts game time; it dies with its owner.
    virtual std::unique_ptr<TableTimer> makeTimer() = 0;
    virtual TableServices& services() = 0;
};

} // namespace server
