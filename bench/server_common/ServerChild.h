#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// lumora-server started on free loopback ports with a fresh database in `folder`, its log in
// folder/server.log; every client of a load run comes from loopback, so no per-address limit
// applies. `extra` flags come last.
class ServerChild {
public:
    ServerChild(const std::string& program, const std::filesystem::path& folder, const std::vector<std::string>& extra);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    bool started() const { return _loginPort != 0; }
    unsigned loginPort() const { return _loginPort; }
    pid_t pid() const { return _pid; }
    // "VmHWM" (the peak) or "VmRSS" (now), in kB.
    long memoryKb(const char* field) const;
    // SIGTERM and wait: whether it exited with status 0.
    bool stop();

private:
    pid_t _pid = -1;
    unsigned _loginPort = 0;
};
