/*
 * Runs the client side of a connection as a state machine: open() makes a channel and starts the
 * transport, whose events come back through the channel to the deliver methods. close() and
 * deliverClose() both finish in endConnection(), which cuts the channel off before stopping the
 * transport. The deliver methods hold a reference to the socket, because a delegate may release it
 * during the call.
 */
#include "engine/network/WebSocket.h"

#include "engine/network/BeastWebSocket.h"
#include "engine/network/WebSocketChannel.h"
#include "engine/network/WebSocketUrl.h"

namespace engine {

namespace {

WebSocket::Factory& installedFactory() {
    static WebSocket::Factory factory;
    return factory;
}

} // namespace

RefPtr<WebSocket> WebSocket::create() {
    const auto& factory = installedFactory();
    if (factory)
        return factory();
    return BeastWebSocket::create();
}

void WebSocket::setFactory(Factory factory) { installedFactory() = std::move(factory); }

WebSocket::~WebSocket() {
    if (_channel)
        _channel->detach();
}

bool WebSocket::open(const std::string& url) {
    if (_state != State::Closed)
        return false;
    _url = url;
    _state = State::Connecting;
    _channel = std::make_shared<WebSocketChannel>(*this);
    const auto parsed = WebSocketUrl::parse(url);
    if (!parsed) {
        // The attempt counts as started: open() returns true and the state stays Connecting until
        // the queued close reaches deliverClose().
        _channel->postError(ErrorCode::ConnectionFailure);
        _channel->postClose();
        return true;
    }
    startTransport(*parsed, _channel);
    return true;
}

bool WebSocket::send(std::vector<std::uint8_t> message) {
    if (_state != State::Open)
        return false;
    sendOnTransport(std::move(message));
    return true;
}

void WebSocket::close() {
    if (_state == State::Closed || _state == State::Closing)
        return;
    RefPtr<WebSocket> keepAlive(this); // the delegate may drop the last holder in onClose
    _state = State::Closing;
    endConnection();
    if (_delegate)
        _delegate->onClose(*this);
}

void WebSocket::endConnection() {
    // Detaching first drops whatever the transport posts while it is being stopped, so no second
    // onClose can follow.
    _channel->detach();
    _channel.reset();
    stopTransport();
    _state = State::Closed;
}

void WebSocket::deliverOpen() {
    if (_state != State::Connecting)
        return;
    RefPtr<WebSocket> keepAlive(this);
    _state = State::Open;
    if (_delegate)
        _delegate->onOpen(*this);
}

void WebSocket::deliverMessage(std::span<const std::uint8_t> data, bool isBinary) {
    if (_state != State::Open)
        return;
    RefPtr<WebSocket> keepAlive(this);
    if (_delegate)
        _delegate->onMessage(*this, data, isBinary);
}

void WebSocket::deliverError(ErrorCode error) {
    // No state check: a delegate that calls close() here detaches the channel, which drops the
    // deliverClose() still queued.
    RefPtr<WebSocket> keepAlive(this);
    if (_delegate)
        _delegate->onError(*this, error);
}

void WebSocket::deliverClose() {
    RefPtr<WebSocket> keepAlive(this);
    endConnection();
    if (_delegate)
        _delegate->onClose(*this);
}

} // namespace engine
