/*
 * Wraps each transport event in a function and queues it for the main thread, where run() applies
 * it to the socket. The queued task owns the channel, not the socket, so the channel outlives a
 * waiting event. detach() stops both ends: post() queues nothing more, and run() drops what
 * already waits.
 */
#include "engine/network/WebSocketChannel.h"

#include "engine/base/Director.h"

namespace engine {

void WebSocketChannel::postOpen() {
    post([](WebSocket& socket) { socket.deliverOpen(); });
}

void WebSocketChannel::postMessage(std::vector<std::uint8_t> data, bool isBinary) {
    post([data = std::move(data), isBinary](WebSocket& socket) { socket.deliverMessage(data, isBinary); });
}

void WebSocketChannel::postError(WebSocket::ErrorCode error) {
    post([error](WebSocket& socket) { socket.deliverError(error); });
}

void WebSocketChannel::postClose() {
    post([](WebSocket& socket) { socket.deliverClose(); });
}

void WebSocketChannel::detach() {
    std::lock_guard lock(_mutex);
    _detached = true;
    _socket = nullptr;
}

void WebSocketChannel::post(std::function<void(WebSocket&)> event) {
    // Held while queueing so that once detach() has returned no transport can still be
    // half-way into the queue.
    std::lock_guard lock(_mutex);
    if (_detached)
        return;
    Director::getInstance().performInMainThread(
        [self = shared_from_this(), event = std::move(event)] { self->run(event); });
}

// Takes no lock: _socket changes only in detach(), which belongs to the same thread.
void WebSocketChannel::run(const std::function<void(WebSocket&)>& event) {
    if (!_socket)
        return;
    event(*_socket);
}

} // namespace engine
