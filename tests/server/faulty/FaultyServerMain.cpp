// lumora-server with fault points in its database for the tests: it can sync slowly, kill
// itself just before or just after the commit of the group that holds a given change, and after
// a SIGUSR1 fails the next commit. These exist in this program only; the server has no such hook.
#include "server/core/ServerMain.h"
#include "server/data/Database.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class Faults : public server::Database::CommitHooks {
public:
    std::chrono::milliseconds syncDelay{0};
    // The running count of changes at which the fault strikes; 0 for never.
    std::size_t killBeforeCommitAt = 0;
    std::size_t killAfterCommitAt = 0;
    static inline std::atomic<bool> failNextCommit{false};

    bool beforeCommit(std::size_t changes) override {
        _committing = _committed + changes;
        std::this_thread::sleep_for(syncDelay);
        if (reaches(killBeforeCommitAt))
            std::raise(SIGKILL);
        return !failNextCommit.exchange(false);
    }

    void afterCommit(std::size_t) override {
        if (reaches(killAfterCommitAt))
            std::raise(SIGKILL);
        _committed = _committing;
    }

private:
    bool reaches(std::size_t at) const { return at != 0 && _committed < at && _committing >= at; }

    std::size_t _committed = 0;
    std::size_t _committing = 0;
};

// Takes the fault flags out of the arguments; false on a bad value.
bool takeFaults(std::vector<char*>& arguments, Faults& faults) {
    std::vector<char*> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string name = arguments[i];
        const bool isFault = name == "--sync-delay-ms" || name == "--kill-before-commit-at-change" ||
                             name == "--kill-after-commit-at-change";
        if (!isFault) {
            rest.push_back(arguments[i]);
            continue;
        }
        if (i + 1 >= arguments.size())
            return false;
        const long value = std::strtol(arguments[++i], nullptr, 10);
        if (value < 0)
            return false;
        if (name == "--sync-delay-ms")
            faults.syncDelay = std::chrono::milliseconds(value);
        else if (name == "--kill-before-commit-at-change")
            faults.killBeforeCommitAt = static_cast<std::size_t>(value);
        else
            faults.killAfterCommitAt = static_cast<std::size_t>(value);
    }
    arguments = rest;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    static Faults faults;
    std::vector<char*> arguments(argv, argv + argc);
    if (!takeFaults(arguments, faults))
        return 2;
    server::Database::setCommitHooks(&faults);
    std::signal(SIGUSR1, [](int) { Faults::failNextCommit = true; });
    arguments.push_back(nullptr);
    return server::ServerMain::run(static_cast<int>(arguments.size()) - 1, arguments.data());
}
