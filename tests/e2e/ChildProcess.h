#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

// A program the test starts, talking to it over its standard input and output. Its standard
// error goes to `errorFile`, or stays the test's when that is empty.
class ChildProcess {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> args;
        std::map<std::string, std::string> environment; // added to the test's own
        std::string errorFile;
    };

    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _pid > 0; }
    bool writeLine(const std::string& line);
    // The next line of output without its break; false when none came within the time or the
    // output ended.
    bool readLine(std::string& line, int timeoutMs);
    // Ends the input, as a controller that goes away does.
    void closeInput();

    // The exit status, waiting at most the time; -1 when it has not ended, 128 + n when
    // signal n ended it.
    int wait(int timeoutMs);
    // SIGTERM, then the exit status (SIGKILL after the time).
    int stop(int timeoutMs);

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    std::string _buffer;
    int _status = -1;
};

} // namespace e2e
