/*
 * Puts a recorder and a monitor between the client and a real Beast socket. What the client sends
 * is recorded and then passed down; what the inner socket reports comes back through the delegate
 * methods, which record it, tell the monitor and post it on the channel. The channel is also the
 * switch for those callbacks: once stopTransport has reset it, they return at once and nothing
 * more is recorded or handed on.
 */
#include "RecordingWebSocket.h"

#include "NetworkMonitor.h"
#include "PacketRecorder.h"

#include "engine/network/BeastWebSocket.h"
#include "engine/network/WebSocketChannel.h"

#include <cstdio>

engine::RefPtr<RecordingWebSocket> RecordingWebSocket::create(std::shared_ptr<PacketRecorder> recorder,
                                                              std::shared_ptr<NetworkMonitor> monitor) {
    return engine::RefPtr<RecordingWebSocket>(new RecordingWebSocket(std::move(recorder), std::move(monitor)));
}

RecordingWebSocket::RecordingWebSocket(std::shared_ptr<PacketRecorder> recorder,
                                       std::shared_ptr<NetworkMonitor> monitor)
    : _recorder(std::move(recorder)), _monitor(std::move(monitor)) {}

RecordingWebSocket::~RecordingWebSocket() {
    // Takes this object off the inner socket as its delegate first, so that a socket kept alive
    // elsewhere cannot call into a destroyed object.
    dropTransport();
    _monitor->closed(this);
}

void RecordingWebSocket::startTransport(const engine::WebSocketUrl&,
                                        std::shared_ptr<engine::WebSocketChannel> channel) {
    dropTransport();
    // Starts over for each connection, because onError words its message by it: "cannot connect
    // to" before the opening, "lost the connection to" after it.
    _opened = false;
    _channel = std::move(channel);
    // The number has to be known before the inner socket opens, since the lines for every later
    // event of this connection carry it.
    _connection = _recorder->recordOpen(getUrl());
    _monitor->connecting(this);
    _transport = engine::BeastWebSocket::create();
    _transport->setDelegate(this);
    // The address has been checked already: the base class parsed it before calling here.
    _transport->open(getUrl());
}

void RecordingWebSocket::sendOnTransport(std::vector<std::uint8_t> message) {
    // Recorded before the send, which moves the bytes out of the message.
    _recorder->recordSent(_connection, getUrl(), message);
    _monitor->sent(this);
    if (_transport)
        _transport->send(std::move(message));
}

void RecordingWebSocket::stopTransport() {
    // Reset before the close, so that onClose stops at its check. A close the client asks for
    // therefore writes no Closed event, and the monitor has to be told here instead.
    _channel.reset();
    _monitor->closed(this);
    // Closing is synchronous and reports to this object, which no longer passes anything on.
    if (_transport)
        _transport->close();
}

void RecordingWebSocket::dropTransport() {
    if (!_transport)
        return;
    _transport->setDelegate(nullptr);
    _transport.reset();
}

void RecordingWebSocket::onOpen(engine::WebSocket&) {
    if (!_channel)
        return;
    _opened = true;
    _recorder->recordOpened(_connection);
    _monitor->opened(this);
    _channel->postOpen();
}

void RecordingWebSocket::onMessage(engine::WebSocket&, std::span<const std::uint8_t> data, bool isBinary) {
    if (!_channel)
        return;
    // Text messages reach the client without being recorded; a replay feeds every recorded packet
    // back as binary.
    if (isBinary)
        _recorder->recordReceived(_connection, getUrl(), data);
    _monitor->received(this);
    // The bytes are copied because the client gets them a frame later, when the span may no longer
    // point at anything.
    _channel->postMessage(std::vector<std::uint8_t>(data.begin(), data.end()), isBinary);
}

// The screen says only that the server cannot be reached; the person at the terminal also
// learns which address was tried.
void RecordingWebSocket::onError(engine::WebSocket&, ErrorCode error) {
    if (!_channel)
        return;
    const char* why = error == ErrorCode::TimeOut ? "timed out" : "refused, unreachable or not a WebSocket server";
    std::fprintf(stderr, "lumora: %s %s: %s\n", _opened ? "lost the connection to" : "cannot connect to",
                 getUrl().c_str(), why);
    _recorder->recordError(_connection, error);
    _channel->postError(error);
}

void RecordingWebSocket::onClose(engine::WebSocket&) {
    if (!_channel)
        return;
    _recorder->recordClosed(_connection);
    _monitor->closed(this);
    _channel->postClose();
}
