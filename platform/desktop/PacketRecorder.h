#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// What the client sends and receives, as the automation driver and replays see it: the
// headers sent since the driver last asked, and, when a file is given, one JSON line per
// packet in either direction with the clock's time and the whole body in hex, its passwords and
// session keys blanked.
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

    void recordSent(const std::string& url, std::span<const std::uint8_t> packet);
    void recordReceived(const std::string& url, std::span<const std::uint8_t> packet);

    // The one list of fields blanked in recordings, and whether messages of a type (by its
    // schema name) are searched for them.
    static bool isSecretField(const std::string& name);
    static bool searchesForSecrets(const std::string& messageType);

    // The headers sent since the previous call.
    std::vector<Header> takeSent();

private:
    void appendLine(const char* direction, const std::string& url, std::span<const std::uint8_t> packet);

    std::vector<Header> _sent;
    std::FILE* _file = nullptr;
};
