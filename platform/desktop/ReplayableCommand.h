#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The driver's commands that change what the client does (touches and typing), as a recording
// keeps them for a replay to give again. Looking, waiting and quitting leave no trace: a
// replay runs the frames itself.
class ReplayableCommand {
public:
    // The command to keep, or nullopt for one that does not act. What is typed into a password
    // field is kept only as its length, in stand-in characters.
    static std::optional<nlohmann::json> fromLine(const std::string& line);
};
