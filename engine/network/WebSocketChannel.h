#pragma once

#include "engine/network/WebSocket.h"

#include <functional>
#include <memory>
#include <mutex>

namespace engine {

// The one way from a transport to its socket, made anew for each connection. A transport posts
// from any thread; each event runs on the main thread in a later frame, and only while the
// socket still listens: once the socket has closed or gone, whatever is still queued is
// dropped and nothing new is queued.
class WebSocketChannel : public std::enable_shared_from_this<WebSocketChannel> {
public:
    explicit WebSocketChannel(WebSocket& socket) : _socket(&socket) {}

    void postOpen();
    void postMessage(std::vector<std::uint8_t> data, bool isBinary);
    void postError(WebSocket::ErrorCode error);
    void postClose();

    // Main thread: the socket stops listening.
    void detach();

private:
    void post(std::function<void(WebSocket&)> event);
    void run(const std::function<void(WebSocket&)>& event);

    std::mutex _mutex;
    bool _detached = false; // guarded by _mutex: transports read it on their own threads
    WebSocket* _socket;     // main thread only
};

} // namespace engine
