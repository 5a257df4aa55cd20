/*
 * Plays a connection from the recording: the client's calls go to the replay, and the replay's
 * events come back through feed onto the channel.
 */
#include "ReplayWebSocket.h"

#include "SessionReplay.h"

#include "engine/network/WebSocketChannel.h"

engine::RefPtr<ReplayWebSocket> ReplayWebSocket::create(std::shared_ptr<SessionReplay> replay) {
    return engine::RefPtr<ReplayWebSocket>(new ReplayWebSocket(std::move(replay)));
}

// The replay keeps a plain pointer to this socket, so it has to be taken out before the object
// goes.
ReplayWebSocket::~ReplayWebSocket() { leave(); }

void ReplayWebSocket::startTransport(const engine::WebSocketUrl&, std::shared_ptr<engine::WebSocketChannel> channel) {
    leave();
    _channel = std::move(channel);
    // Stays 0 when the replay refuses the opening as a difference; leave then has nothing to sign
    // off.
    _connection = _replay->connect(*this, getUrl());
}

void ReplayWebSocket::sendOnTransport(std::vector<std::uint8_t> message) {
    _replay->sent(_connection, getUrl(), message);
}

void ReplayWebSocket::stopTransport() {
    leave();
    _channel.reset();
}

void ReplayWebSocket::leave() {
    if (_connection != 0)
        _replay->disconnect(_connection);
    _connection = 0;
}

void ReplayWebSocket::feed(const Recording::Event& event) {
    if (!_channel)
        return;
    switch (event.kind) {
    case Recording::Kind::Opened: _channel->postOpen(); break;
    case Recording::Kind::Received: _channel->postMessage(event.packet, true); break;
    case Recording::Kind::Error: _channel->postError(event.error); break;
    case Recording::Kind::Closed:
        _channel->postClose();
        // Erases this socket's entry in the replay's map while SessionReplay::deliver is still
        // calling through it, so deliver must not use its iterator after feed.
        leave();
        break;
    default: break;
    }
}
