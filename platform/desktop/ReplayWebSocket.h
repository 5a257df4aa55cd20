#pragma once

#include "Recording.h"

#include "engine/network/WebSocket.h"

#include <memory>

class SessionReplay;

// The WebSocket of a replay: it reaches no server. What the client sends goes to the replay,
// which compares it with the recording; what the recorded server sent, and the connection's
// own events, come from the replay at the frames they came in the recording.
class ReplayWebSocket : public engine::WebSocket {
public:
    static engine::RefPtr<ReplayWebSocket> create(std::shared_ptr<SessionReplay> replay);
    ~ReplayWebSocket() override;

    // Hands a recorded event of this connection on to the client, a frame later as the
    // recording socket does.
    void feed(const Recording::Event& event);

protected:
    explicit ReplayWebSocket(std::shared_ptr<SessionReplay> replay) : _replay(std::move(replay)) {}

    void startTransport(const engine::WebSocketUrl& url, std::shared_ptr<engine::WebSocketChannel> channel) override;
    void sendOnTransport(std::vector<std::uint8_t> message) override;
    void stopTransport() override;

private:
    void leave();

    std::shared_ptr<SessionReplay> _replay;
    std::shared_ptr<engine::WebSocketChannel> _channel;
    // The recording's number for this connection; 0 while none is being replayed.
    int _connection = 0;
};
