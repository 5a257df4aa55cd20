// What a crowd of connections that never log in can do to the server: nothing that keeps a real
// player out. They are closed at the login deadline, whatever they send; one address holds only
// a share of a port; running out of descriptors pauses accepting instead of spinning.
#include "ServerTest.h"

#include "server/core/RefusalLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Plain TCP connections from another loopback address that connect and then say nothing.
class Crowd {
public:
    Crowd(std::uint16_t port, int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7f000002);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            _fds.push_back(fd);
        }
    }
    ~Crowd() {
        for (const int fd : _fds)
            ::close(fd);
    }
    std::size_t size() const { return _fds.size(); }

private:
    std::vector<int> _fds;
};

// The server starts with this limit of open files, as under `ulimit -n`.
class FileLimit {
public:
    explicit FileLimit(rlim_t files) {
        ::getrlimit(RLIMIT_NOFILE, &_saved);
        rlimit lowered = _saved;
        lowered.rlim_cur = files;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &_saved); }

private:
    rlimit _saved{};
};

class ConnectionLimitsTest : public ServerTest {
protected:
    void startWithFileLimit(rlim_t files, const std::vector<std::string>& extra) {
        const FileLimit limit(files);
        startServer(extra);
    }

    // The server's processor time so far: user plus system, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(server->pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i >= 14)
                ticks += std::stod(field);
        }
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    std::string serverLog() const {
        std::ifstream in(folder / "server.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static int occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ConnectionLimitsTest, RefusedRequestsDoNotPutOffTheLoginDeadline) {
    startServer({"--login-deadline", "1"});
    auto stranger = TestClient::connect(server->gatePort());
    ASSERT_TRUE(stranger);
    Player player = join("device-ann");
    const auto opened = Clock::now();
    while (stranger->isOpen() && Clock::now() - opened < 3s) {
        stranger->send(2, 3, 0); // a heartbeat, refused before the gate login
        player.gate->send(2, 3, 0);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_FALSE(stranger->isOpen());
    EXPECT_LT(Clock::now() - opened, 2s);
    EXPECT_TRUE(player.gate->isOpen()) << "a logged-in player is not bound by the deadline";
    EXPECT_EQ(occurrences(serverLog(), "not logged in in time"), 1);
}

// One connection refused over and over writes a few lines, not one per refusal; its refusals are
// still answered. Text frames are refused like any malformed input, and libprotobuf adds nothing.
TEST_F(ConnectionLimitsTest, RepeatedRefusalsOfAConnectionAreSummarised) {
    startServer();
    auto connection = TestClient::connect(server->loginPort());
    ASSERT_TRUE(connection);
    msg_c2l_login missingVersion;
    missingVersion.set_device_id("not a device id");
    for (int i = 0; i < 200; ++i) {
        connection->send(1, 1, 0, &missingVersion);
        connection->sendRaw("hello", false);
    }
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(connection->waitFor(1, 2)) << "refusal " << i;
    const std::string log = serverLog();
    EXPECT_LE(occurrences(log, "login#1: "), static_cast<int>(server::RefusalLog::kLinesPerInterval + 1)) << log;
    EXPECT_EQ(occurrences(log, "refusals of this connection are counted"), 1) << log;
    EXPECT_EQ(occurrences(log, "libprotobuf"), 0) << log;
    EXPECT_EQ(occurrences(log, "missing required fields"), 0) << log;
}

// Under a low open-file limit a crowd from one address fills what it may of both ports; a player
// from another address still logs in at once.
TEST_F(ConnectionLimitsTest, ACrowdFromOneAddressLeavesRoomForARealPlayer) {
    startWithFileLimit(160, {});
    Crowd atLogin(server->loginPort(), 120);
    Crowd atGate(server->gatePort(), 120);
    ASSERT_GT(atLogin.size(), 0u);
    std::this_thread::sleep_for(200ms);
    const auto started = Clock::now();
    Player player = join("device-ann");
    EXPECT_NE(player.uid, 0);
    EXPECT_LT(Clock::now() - started, 1s);
    const std::string log = serverLog();
    EXPECT_EQ(occurrences(log, "login: refused"), 1) << log;
    EXPECT_EQ(occurrences(log, "gate: refused"), 1) << log;
}

// With the limits set above what the descriptors allow, accepting fails: the server pauses, says
// so once, does not spin, and takes connections again once the crowd is gone.
TEST_F(ConnectionLimitsTest, RunningOutOfDescriptorsPausesAcceptingWithoutSpinning) {
#if defined(__SANITIZE_ADDRESS__)
    // Out of descriptors, the sanitizers' runtime cannot check the server's memory (it needs a pipe
    // of its own) and reports a fault that is not there; the build without them runs this.
    GTEST_SKIP() << "needs a build without the sanitizers";
#endif
    startWithFileLimit(96,
                       {"--max-connections", "1000", "--max-connections-per-address", "1000", "--login-deadline", "1"});
    {
        Crowd crowd(server->gatePort(), 150);
        std::this_thread::sleep_for(300ms);
        const double before = cpuSeconds();
        std::this_thread::sleep_for(500ms);
        EXPECT_LT(cpuSeconds() - before, 0.2) << "the accept loop spins";
    }
    std::this_thread::sleep_for(1500ms);
    Player player = join("device-ann");
    EXPECT_NE(player.uid, 0);
    const std::string log = serverLog();
    EXPECT_EQ(occurrences(log, "gate: cannot accept"), 1) << log;
    EXPECT_GE(occurrences(log, "gate: accepting again"), 1) << log;
}

} // namespace
