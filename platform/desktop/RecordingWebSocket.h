#pragma once

#include "engine/network/WebSocket.h"

#include <memory>

class NetworkMonitor;
class PacketRecorder;

// The desktop's WebSocket: a network connection that shows every packet to the recorder and
// tells the monitor when it waits. It drives a Beast socket of its own and hands that
// socket's events on, which costs each event one frame.
class RecordingWebSocket : public engine::WebSocket, private engine::WebSocket::Delegate {
public:
    static engine::RefPtr<RecordingWebSocket> create(std::shared_ptr<PacketRecorder> recorder,
                                                     std::shared_ptr<NetworkMonitor> monitor);
    ~RecordingWebSocket() override;

protected:
    RecordingWebSocket(std::shared_ptr<PacketRecorder> recorder, std::shared_ptr<NetworkMonitor> monitor);

    void startTransport(const engine::WebSocketUrl& url, std::shared_ptr<engine::WebSocketChannel> channel) override;
    void sendOnTransport(std::vector<std::uint8_t> message) override;
    void stopTransport() override;

private:
    void onOpen(engine::WebSocket& socket) override;
    void onMessage(engine::WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) override;
    void onError(engine::WebSocket& socket, ErrorCode error) override;
    void onClose(engine::WebSocket& socket) override;
    void dropTransport();

    std::shared_ptr<PacketRecorder> _recorder;
    std::shared_ptr<NetworkMonitor> _monitor;
    engine::RefPtr<engine::WebSocket> _transport;
    std::shared_ptr<engine::WebSocketChannel> _channel;
    bool _opened = false;
    // The recording's number for the connection in progress.
    int _connection = 0;
};
