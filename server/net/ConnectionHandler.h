#pragma once

#include <memory>
#include <string_view>

namespace server {

class Connection;

// What a listener reports about its connections, in order: one open, any number of binary
// messages, one close.
class ConnectionHandler {
public:
    virtual ~ConnectionHandler() = default;

    virtual void onOpen(const std::shared_ptr<Connection>& connection) = 0;
    virtual void onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) = 0;
    virtual void onClose(const std::shared_ptr<Connection>& connection) = 0;
};

} // namespace server
