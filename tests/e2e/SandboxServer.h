#pragma once

#include "ChildProcess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// lumora-server on free loopback ports with its database in `folder`, its log in
// folder/server.log.
class SandboxServer {
public:
    // `extraArgs` go to the server after the ports, the database and the catalogues.
    explicit SandboxServer(const std::string& folder, const std::vector<std::string>& extraArgs = {});

    // Empty when it is listening, else what went wrong.
    const std::string& error() const { return _error; }
    std::uint16_t loginPort() const { return _loginPort; }
    // Ends it as an operator does (SIGTERM); its connections close.
    void stop();

private:
    std::unique_ptr<ChildProcess> _process;
    std::uint16_t _loginPort = 0;
    std::string _error;
};

} // namespace e2e
