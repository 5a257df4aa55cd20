#pragma once

#include "engine/network/WebSocket.h"

#include <memory>

namespace engine {

class InMemoryServer;

// The client end of a connection to an InMemoryServer; see there for how it behaves. Once the
// server is gone, connecting fails and sending goes nowhere.
class InMemoryWebSocket : public WebSocket {
public:
    static RefPtr<InMemoryWebSocket> create(std::weak_ptr<InMemoryServer> server);
    ~InMemoryWebSocket() override;

protected:
    explicit InMemoryWebSocket(std::weak_ptr<InMemoryServer> server) : _server(std::move(server)) {}

    void startTransport(const WebSocketUrl& url, std::shared_ptr<WebSocketChannel> channel) override;
    void sendOnTransport(std::vector<std::uint8_t> message) override;
    void stopTransport() override;

private:
    std::weak_ptr<InMemoryServer> _server;
    std::shared_ptr<WebSocketChannel> _channel;
};

} // namespace engine
