#pragma once

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// The client program under the automation driver, in virtual time.
class LumoraClient {
public:
    using Json = nlohmann::json;

    struct Setup {
        std::string dataDir;
        std::uint16_t serverPort = 0;
        bool headless = true;
        std::vector<std::string> extraArgs;
        std::map<std::string, std::string> environment;
    };

    explicit LumoraClient(const Setup& setup);

    // The answer, or {"ok": false, "error": ...} when none came.
    Json send(const Json& command) { return sendLine(command.dump()); }
    Json sendLine(const std::string& line);
    // The exit status after "quit".
    int quit();

private:
    std::unique_ptr<ChildProcess> _process;
};

} // namespace e2e
