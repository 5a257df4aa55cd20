#pragma once

#include "net/Protocol.h"
#include "rooms/RoomKind.h"

#include <cstdint>
#include <map>
#include <memory>

namespace google::protobuf {
class MessageLite;
}

namespace server {

class TableTimer;
struct TableServices;

// The room as its game table sees it.
class TableContext {
public:
    virtual ~TableContext() = default;

    virtual std::int32_t roomId() const = 0;
    virtual const RoomKind& kind() const = 0;
    // Seat number to uid, for every seated player.
    virtual const std::map<std::int32_t, std::int32_t>& seats() const = 0;

    virtual void send(std::int32_t uid, protocol::MessageId id, std::uint16_t code,
                      const google::protobuf::MessageLite* body = nullptr) = 0;
    // To every seated player but `exceptUid` (0: to all).
    virtual void broadcast(protocol::MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body,
                           std::int32_t exceptUid = 0) = 0;
    // A timer on the server's thread that counts game time; it dies with its owner.
    virtual std::unique_ptr<TableTimer> makeTimer() = 0;
    virtual TableServices& services() = 0;
};

} // namespace server
