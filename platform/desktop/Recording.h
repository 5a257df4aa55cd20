#pragma once

#include "engine/network/WebSocket.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A recorded session as a replay reads it back: one JSON object per line, in the order things
// happened. The first line says how the client was started (what a replay has to start the
// same way); then the connections the client opened, what each sent and received, the
// driver's commands that act on the screen with a fingerprint of the scene they met, and last
// the fingerprint of the scene the session ended on.
class Recording {
public:
    // The format written; files that say another one are refused with the reason.
    static constexpr int kFormat = 1;

    struct Start {
        // What the client took for the device's language ("en", "zh").
        std::string language;
        // As given on the command line; empty: Config.txt's.
        std::string serverIp;
        std::string serverPort;
        std::string deviceId;
        // The random generator's seed, which picks the loading pictures and the animations' jitter.
        long seed = 0;
        // Only a session in virtual time is made of frames a replay can run again.
        bool virtualTime = false;
        // Whether the data folder held no settings yet: a replay always starts from none.
        bool freshData = false;

        nlohmann::json toJson() const;
    };

    enum class Kind { Open, Opened, Sent, Received, Error, Closed, Command, End };

    struct Event {
        Kind kind = Kind::End;
        // Where it stands in the file, for the messages that name it.
        int line = 0;
        double time = 0;
        int connection = 0;
        // Open: the address asked for.
        std::string url;
        // Sent and Received: the header and the body, as they came; with secrets blanked, the
        // header's length is that of the body kept.
        std::vector<std::uint8_t> packet;
        engine::WebSocket::ErrorCode error = engine::WebSocket::ErrorCode::Unknown;
        // Command: the driver's command, and whether it succeeded.
        nlohmann::json command;
        bool ok = true;
        // Command and End: the scene at that moment.
        std::string scene;
        std::string hash;
        std::string nodes;

        // "sent 3/5 code 19 at 12.35 s (line 40)", "tap {...} at ...".
        std::string describe() const;
    };

    // The recording, or nullopt with one line in `error` that names the file and what is wrong.
    static std::optional<Recording> load(const std::string& path, std::string& error);

    static const char* errorName(engine::WebSocket::ErrorCode error);
    // Packet lines' "id1/id2 code N".
    static std::string packetName(const std::vector<std::uint8_t>& packet);

    const Start& start() const { return _start; }
    const std::vector<Event>& events() const { return _events; }

private:
    Start _start;
    std::vector<Event> _events;
};
