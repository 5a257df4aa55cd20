// server_load: starts lumora-server on free loopback ports with a fresh database, runs the
// clients for the given time and prints errors, latencies and the server's memory.
#include "LoadClient.h"

#include <boost/asio/io_context.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Options {
    int clients = 500;
    int seconds = 60;
    std::string server = LUMORA_SERVER_BINARY;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients")
            options.clients = std::atoi(argv[i + 1]);
        else if (name == "--seconds")
            options.seconds = std::atoi(argv[i + 1]);
        else if (name == "--server")
            options.server = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && options.clients > 0 && options.seconds > 0;
}

// Two sockets per client at the start (login and gate) are more than the usual 1024 files.
void raiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

struct ServerChild {
    pid_t pid = -1;
    unsigned loginPort = 0;
};

ServerChild startServer(const Options& options, const std::filesystem::path& folder) {
    std::vector<std::string> arguments = {
        options.server, "--login-port", "0", "--gate-port", "0", "--db", (folder / "load.db").string(), "--items",
        std::string(LUMORA_RES_ROOT) + "/Items.txt", "--achievements",
        std::string(LUMORA_RES_ROOT) + "/Achievements.txt",
        // Every load client comes from loopback.
        "--max-connections-per-address", "1000000", "--new-accounts-per-address", "1000000"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    ServerChild child;
    if (pipe(out) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string log = (folder / "server.log").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c = 0;
    pollfd ready{out[0], POLLIN, 0};
    while (child.pid > 0 && poll(&ready, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    unsigned gate = 0;
    if (std::sscanf(line.c_str(), "listening login=%u gate=%u", &child.loginPort, &gate) != 2)
        child.loginPort = 0;
    return child;
}

// "VmHWM" (the peak) or "VmRSS" (now) of the process, in kB.
long memoryKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: server_load [--clients N] [--seconds S] [--server PATH]\n");
        return 2;
    }
    raiseFileLimit();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumora-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const ServerChild server = startServer(options, folder);
    if (server.loginPort == 0) {
        std::fprintf(stderr, "server_load: the server did not start; see %s\n", (folder / "server.log").c_str());
        return 1;
    }
    const long idleKb = memoryKb(server.pid, "VmRSS:");

    boost::asio::io_context io;
    LoadReport report;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    std::vector<std::shared_ptr<LoadClient>> clients;
    for (int i = 0; i < options.clients; ++i) {
        LoadClient::Settings settings{static_cast<std::uint16_t>(server.loginPort), end, "load-" + std::to_string(i),
                                      1 + i % 5, static_cast<unsigned>(i)};
        clients.push_back(std::make_shared<LoadClient>(io, settings, report));
        clients.back()->start();
    }
    io.run_until(end + std::chrono::seconds(30));
    const long peakKb = memoryKb(server.pid, "VmHWM:");
    const long endKb = memoryKb(server.pid, "VmRSS:");
    kill(server.pid, SIGTERM);
    int status = 0;
    waitpid(server.pid, &status, 0);

    std::printf("clients %d, %d s; finished %d, errors %d\n", options.clients, options.seconds, report.finished,
                report.errors);
    for (const std::string& error : report.firstErrors)
        std::printf("  error: %s\n", error.c_str());
    std::printf("login (device + gate)  %s\n", report.login.summary().c_str());
    std::printf("enter room             %s\n", report.enterRoom.summary().c_str());
    std::printf("heartbeat              %s\n", report.heartbeat.summary().c_str());
    std::printf("chat round trip        %s\n", report.chat.summary().c_str());
    std::printf("user info              %s\n", report.userInfo.summary().c_str());
    std::printf("server memory: %ld kB idle, %ld kB peak, %ld kB at the end; exit status %d\n", idleKb, peakKb, endKb,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const bool clean =
        report.errors == 0 && report.finished == options.clients && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (clean)
        std::filesystem::remove_all(folder);
    return clean ? 0 : 1;
}
