/*
 * Passes connect, send and disconnect straight on to a server it holds only weakly, naming the
 * connection each time by the channel that startTransport() stored.
 */
#include "engine/network/InMemoryWebSocket.h"

#include "engine/network/InMemoryServer.h"
#include "engine/network/WebSocketChannel.h"

namespace engine {

RefPtr<InMemoryWebSocket> InMemoryWebSocket::create(std::weak_ptr<InMemoryServer> server) {
    return RefPtr<InMemoryWebSocket>(new InMemoryWebSocket(std::move(server)));
}

// Done here because ~WebSocket() runs when this part is already gone and can no longer reach the
// override.
InMemoryWebSocket::~InMemoryWebSocket() { InMemoryWebSocket::stopTransport(); }

void InMemoryWebSocket::startTransport(const WebSocketUrl&, std::shared_ptr<WebSocketChannel> channel) {
    _channel = channel;
    const auto server = _server.lock();
    if (!server) {
        channel->postError(ErrorCode::ConnectionFailure);
        channel->postClose();
        return;
    }
    server->connect(getUrl(), std::move(channel));
}

void InMemoryWebSocket::sendOnTransport(std::vector<std::uint8_t> message) {
    const auto server = _server.lock();
    if (server && _channel)
        server->receive(*_channel, std::move(message));
}

void InMemoryWebSocket::stopTransport() {
    const auto server = _server.lock();
    if (server && _channel)
        server->disconnect(*_channel);
    // Makes a second stop, such as the destructor's after close(), do nothing.
    _channel.reset();
}

} // namespace engine
