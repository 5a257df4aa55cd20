#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// A WebSocket server on a loopback port, on a thread of its own, for the client's tests.
// Beast lives in the .cpp only.
class TestWebSocketServer {
public:
    enum class Mode {
        Echo,           // answers each message with the same bytes, as binary
        EchoAsText,     // answers each message with the same bytes, as text
        CloseOnMessage, // answers the first message with an orderly close
        IgnoreClose,    // completes the upgrade, then never reads again
        SilentTcp,      // accepts TCP connections and never answers the upgrade
    };
    struct Tls {
        std::string certificateFile; // PEM chain
        std::string keyFile;
    };

    explicit TestWebSocketServer(Mode mode, std::optional<Tls> tls = std::nullopt);
    ~TestWebSocketServer();
    TestWebSocketServer(const TestWebSocketServer&) = delete;
    TestWebSocketServer& operator=(const TestWebSocketServer&) = delete;

    std::uint16_t port() const { return _port; }
    // Connections whose WebSocket session has ended on the server's side.
    int endedSessions() const { return _endedSessions; }

    // A loopback port that nothing listens on at the moment of the call.
    static std::uint16_t unusedPort();

private:
    class Impl;

    std::atomic<int> _endedSessions{0}; // before _impl: its sessions count into it as they go
    std::unique_ptr<Impl> _impl;
    std::uint16_t _port = 0;
    std::thread _thread;
};
