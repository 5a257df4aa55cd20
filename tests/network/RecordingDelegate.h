#pragma once

#include "engine/network/WebSocket.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Writes down every event of the sockets it listens to as a short text: "open", "close",
// "binary:<size>", "text:<text>", "error:<code>". Optional hooks run inside the events, the
// way a client's handlers would.
class RecordingDelegate : public engine::WebSocket::Delegate {
public:
    using Bytes = std::vector<std::uint8_t>;

    void onOpen(engine::WebSocket& socket) override;
    void onMessage(engine::WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) override;
    void onError(engine::WebSocket& socket, engine::WebSocket::ErrorCode error) override;
    void onClose(engine::WebSocket& socket) override;

    bool has(const std::string& event) const;

    std::vector<std::string> events;
    std::vector<Bytes> messages;
    int eventsOffTheMainThread = 0;
    std::function<void(engine::WebSocket&)> whenMessage;
    std::function<void(engine::WebSocket&)> whenClosed;

private:
    void record(std::string event);

    std::thread::id _mainThread = std::this_thread::get_id();
};
