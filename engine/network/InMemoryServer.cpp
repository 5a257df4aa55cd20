/*
 * Plays the server's side of WebSocket connections in memory, keeping one record per URL. A
 * client's connect looks up the prepared answer and either reports a failure on the client's
 * channel or stores that channel as the live connection. From then on the server's actions find
 * the record by URL and post events to the channel, while the client's calls find it by the
 * channel itself. A connection carries messages only once it is accepted, and ending it clears
 * both the channel and that mark.
 */
#include "engine/network/InMemoryServer.h"

#include "engine/network/InMemoryWebSocket.h"
#include "engine/network/WebSocketChannel.h"

namespace engine {

std::shared_ptr<InMemoryServer> InMemoryServer::install() {
    std::shared_ptr<InMemoryServer> server(new InMemoryServer());
    // The factory holds the server weakly, so it does not keep it alive past the caller's last
    // reference.
    WebSocket::setFactory([weak = std::weak_ptr<InMemoryServer>(server)]() -> RefPtr<WebSocket> {
        return InMemoryWebSocket::create(weak);
    });
    return server;
}

InMemoryServer::~InMemoryServer() {
    WebSocket::setFactory(nullptr);
    for (auto& [url, endpoint] : _endpoints) {
        if (endpoint.live)
            end(endpoint);
    }
}

// Affects later connections only; a live one, the attempt count and the received messages stay as
// they are.
void InMemoryServer::listen(const std::string& url, Answer answer) { _endpoints[url].answer = answer; }

void InMemoryServer::accept(const std::string& url) {
    Endpoint* endpoint = liveEndpoint(url);
    // A second accept is ignored, so each connection reports its opening once.
    if (!endpoint || endpoint->accepted)
        return;
    endpoint->accepted = true;
    endpoint->live->postOpen();
}

void InMemoryServer::fail(const std::string& url, WebSocket::ErrorCode error) {
    Endpoint* endpoint = liveEndpoint(url);
    if (!endpoint)
        return;
    endpoint->live->postError(error);
    end(*endpoint);
}

void InMemoryServer::close(const std::string& url) {
    Endpoint* endpoint = liveEndpoint(url);
    if (!endpoint)
        return;
    end(*endpoint);
}

void InMemoryServer::sendBinary(const std::string& url, Bytes message) {
    Endpoint* endpoint = liveEndpoint(url);
    if (!endpoint || !endpoint->accepted)
        return;
    endpoint->live->postMessage(std::move(message), true);
}

void InMemoryServer::sendText(const std::string& url, const std::string& text) {
    Endpoint* endpoint = liveEndpoint(url);
    if (!endpoint || !endpoint->accepted)
        return;
    endpoint->live->postMessage(Bytes(text.begin(), text.end()), false);
}

bool InMemoryServer::isConnected(const std::string& url) const {
    const auto found = _endpoints.find(url);
    return found != _endpoints.end() && found->second.live && found->second.accepted;
}

int InMemoryServer::attempts(const std::string& url) const {
    const auto found = _endpoints.find(url);
    return found == _endpoints.end() ? 0 : found->second.attempts;
}

std::vector<InMemoryServer::Bytes> InMemoryServer::takeReceived(const std::string& url) {
    const auto found = _endpoints.find(url);
    if (found == _endpoints.end())
        return {};
    // Leaves an empty list behind. Messages outlive their connection and pile up across reconnects
    // until taken here.
    return std::exchange(found->second.received, {});
}

void InMemoryServer::connect(const std::string& url, std::shared_ptr<WebSocketChannel> channel) {
    // Creates the record for an unknown URL, whose default answer is Refuse, so even those
    // attempts are counted.
    Endpoint& endpoint = _endpoints[url];
    ++endpoint.attempts;
    switch (endpoint.answer) {
    case Answer::Refuse:
        channel->postError(WebSocket::ErrorCode::ConnectionFailure);
        channel->postClose();
        return;
    case Answer::TimeOut:
        channel->postError(WebSocket::ErrorCode::TimeOut);
        channel->postClose();
        return;
    case Answer::Accept:
    case Answer::Hold: break;
    }
    // A client that connects again replaces its earlier connection, as a real server sees a new one.
    if (endpoint.live)
        end(endpoint);
    endpoint.live = std::move(channel);
    if (endpoint.answer == Answer::Accept)
        accept(url);
}

void InMemoryServer::receive(const WebSocketChannel& from, Bytes message) {
    // A client whose connection was replaced or ended matches no record, so its late messages are
    // dropped.
    Endpoint* endpoint = endpointOf(from);
    if (!endpoint || !endpoint->accepted)
        return;
    endpoint->received.push_back(std::move(message));
}

void InMemoryServer::disconnect(const WebSocketChannel& from) {
    Endpoint* endpoint = endpointOf(from);
    if (!endpoint)
        return;
    // The client left by itself, so unlike in end() no close event is posted.
    endpoint->live.reset();
    endpoint->accepted = false;
}

InMemoryServer::Endpoint* InMemoryServer::liveEndpoint(const std::string& url) {
    // Uses find rather than [], so asking about an unknown URL adds no record.
    const auto found = _endpoints.find(url);
    if (found == _endpoints.end() || !found->second.live)
        return nullptr;
    return &found->second;
}

InMemoryServer::Endpoint* InMemoryServer::endpointOf(const WebSocketChannel& channel) {
    for (auto& [url, endpoint] : _endpoints) {
        // Matches by address, which is unique because the record keeps its live channel alive.
        if (endpoint.live.get() == &channel)
            return &endpoint;
    }
    return nullptr;
}

// Requires a live channel, and posts the close before letting go of it.
void InMemoryServer::end(Endpoint& endpoint) {
    endpoint.live->postClose();
    endpoint.live.reset();
    endpoint.accepted = false;
}

} // namespace engine
