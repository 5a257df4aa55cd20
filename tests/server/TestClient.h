#pragma once

#include <google/protobuf/message_lite.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

// One packet as the server sent it.
struct ServerPacket {
    std::uint16_t id1 = 0;
    std::uint16_t id2 = 0;
    std::uint16_t code = 0;
    std::string body;

    template <class Message>
    Message as() const {
        Message message;
        EXPECT_TRUE(message.ParseFromString(body)) << "body of " << id1 << "/" << id2 << " does not parse";
        return message;
    }
};

// A small synchronous WebSocket client that frames packets the way the game client does.
// Packets that a wait skips are kept, so a later wait for them still finds them.
class TestClient {
public:
    using Duration = std::chrono::milliseconds;

    // Nothing when the connection or the WebSocket handshake fails. `from` is the local address
    // to connect from; any of 127.0.0.0/8 stands for another machine.
    static std::unique_ptr<TestClient> connect(std::uint16_t port, const std::string& from = "127.0.0.1");
    ~TestClient();

    void send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
              const google::protobuf::MessageLite* body = nullptr);
    // A message exactly as given, bypassing the framing.
    void sendRaw(const std::string& bytes, bool binary = true);

    // The first packet with these ids that arrives within `timeout`.
    std::optional<ServerPacket> waitFor(std::uint16_t id1, std::uint16_t id2, Duration timeout = Duration(3000));
    // True when no packet with these ids arrives within `quiet`.
    bool nothingFor(std::uint16_t id1, std::uint16_t id2, Duration quiet = Duration(300));
    // True when the server has closed the connection within `timeout`.
    bool waitClosed(Duration timeout = Duration(3000));
    bool isOpen() const;
    // Forgets the packets kept so far: all of them, or those with these ids.
    void clear();
    void clear(std::uint16_t id1, std::uint16_t id2);

    class Impl;

private:
    explicit TestClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
