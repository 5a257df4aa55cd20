/*
 * Runs the server as a child process and holds it until it is stopped. The constructor spawns it
 * with its standard output on a pipe and waits for the line naming the ports; only a line that
 * parses makes started() true. The destructor stops a child that is still held, even one that
 * never reported its ports.
 */
#include "ServerChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ServerChild::ServerChild(const std::string& program, const std::filesystem::path& folder,
                         const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {program,
                                          "--login-port",
                                          "0",
                                          "--gate-port",
                                          "0",
                                          "--db",
                                          (folder / "load.db").string(),
                                          "--items",
                                          std::string(LUMORA_RES_ROOT) + "/Items.txt",
                                          "--achievements",
                                          std::string(LUMORA_RES_ROOT) + "/Achievements.txt",
                                          "--max-connections-per-address",
                                          "1000000",
                                          "--new-accounts-per-address",
                                          "1000000"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of `arguments`, which must not change again before the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string log = (folder / "server.log").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits without printing gives end of file,
    // and the loop below stops.
    close(out[1]);
    std::string line;
    char c = 0;
    pollfd ready{out[0], POLLIN, 0};
    // Each poll waits up to 20 seconds for the next byte; silence, end of file or a newline ends
    // the line.
    while (_pid > 0 && poll(&ready, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    unsigned gate = 0;
    // "listening login=40001 gate=40002" fills both fields and sets the login port to 40001. A
    // line cut off after the login port fills only one, and the port goes back to 0.
    if (std::sscanf(line.c_str(), "listening login=%u gate=%u", &_loginPort, &gate) != 2)
        _loginPort = 0;
}

ServerChild::~ServerChild() {
    if (_pid > 0)
        stop();
}

long ServerChild::memoryKb(const char* field) const {
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // For "VmRSS:   5120 kB" this skips the five letters and the colon, and atol reads 5120,
        // stopping before the unit.
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    }
    return -1;
}

bool ServerChild::stop() {
    if (_pid <= 0)
        return false;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    // Keeps the destructor from signalling a process id that the system may have given to another
    // process.
    _pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
