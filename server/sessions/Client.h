#pragma once

#include "server/net/MessageId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace google::protobuf {
class MessageLite;
}

namespace server {

class Connection;

// One gate connection and the player it has logged in as (uid 0 until the gate login). A
// request always acts for this uid, never for one named in its body.
class Client {
public:
    explicit Client(std::shared_ptr<Connection> connection);

    void send(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body = nullptr) const;
    // For a packet that carries nothing read from the database: it does not wait for a commit.
    void sendAtOnce(MessageId id, std::uint16_t code) const;
    void close() const;

    std::int32_t uid() const { return _uid; }
    void setUid(std::int32_t uid) { _uid = uid; }
    // "gate#12 uid 100001", for the log.
    std::string describe() const;

private:
    std::string encode(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body) const;

    std::shared_ptr<Connection> _connection;
    std::int32_t _uid = 0;
};

} // namespace server
