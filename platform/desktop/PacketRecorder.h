#pragma once

#include "Recording.h"
#include "SceneHash.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// What the client sends and receives, as the automation driver and replays see it: the
// headers sent since the driver last asked, and, when a file is given, the session as a
// replay reads it (see Recording): how the client started, one JSON line per connection event
// and per packet in either direction with the clock's time and the whole body in hex, its
// passwords and session keys blanked, the driver's commands that act, and the final scene.
class PacketRecorder {
public:
    struct Header {
        std::uint16_t id1 = 0;
        std::uint16_t id2 = 0;
        std::uint16_t code = 0;
        std::uint16_t length = 0;
    };

    PacketRecorder() = default;
    ~PacketRecorder();
    PacketRecorder(const PacketRecorder&) = delete;
    PacketRecorder& operator=(const PacketRecorder&) = delete;

    // Appends to `path`, created readable by the owner only; false with the reason in `error`.
    bool openFile(const std::string& path, std::string& error);

    bool isRecording() const { return _file != nullptr; }

    void recordStart(const Recording::Start& start);
    // The number by which the connection's later lines name it.
    int recordOpen(const std::string& url);
    void recordOpened(int connection);
    void recordError(int connection, engine::WebSocket::ErrorCode error);
    void recordClosed(int connection);
    void recordSent(int connection, const std::string& url, std::span<const std::uint8_t> packet);
    void recordReceived(int connection, const std::string& url, std::span<const std::uint8_t> packet);
    // `scene`: what the command found on the screen.
    void recordCommand(const nlohmann::json& command, bool ok, const SceneHash::Print& scene);
    void recordEnd(const SceneHash::Print& scene);

    // The packet as a recording keeps it: secrets blanked, the header's length that of the body
    // kept. What a replay compares the client's packets by.
    static std::vector<std::uint8_t> withoutSecrets(std::span<const std::uint8_t> packet);

    // The one list of fields blanked in recordings, and whether messages of a type (by its
    // schema name) are searched for them.
    static bool isSecretField(const std::string& name);
    static bool searchesForSecrets(const std::string& messageType);

    // The headers sent since the previous call.
    std::vector<Header> takeSent();

private:
    void appendPacket(int connection, const char* direction, const std::string& url,
                      std::span<const std::uint8_t> packet);
    void appendConnectionEvent(int connection, const char* event, nlohmann::json more = nlohmann::json::object());
    void appendLine(const nlohmann::json& line);

    std::vector<Header> _sent;
    std::FILE* _file = nullptr;
    int _connections = 0;
};
