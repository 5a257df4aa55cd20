// server_load: starts lumora-server on free loopback ports with a fresh database, runs the
// clients for the given time and prints errors, latencies and the server's memory. The clients
// arrive all at once, or at a steady rate with --arrivals-per-second.
#include "LoadClient.h"
#include "ServerChild.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs one server process and several client threads, then turns their reports into a printed
// summary and an exit code. Clients are dealt out to the threads in turn, and while the threads
// run each loop and report belongs to one of them, so neither needs a lock. After the join, main
// merges the reports, reads the server's memory and only then stops it. The exit code is 0 for a
// clean run, 1 for a failed start or an unclean run, and 2 for bad arguments.
struct Options {
    int clients = 500;
    int seconds = 60;
    // 0: every client at the same instant.
    double arrivalsPerSecond = 0;
    // Client threads, each with its share of the clients, so that the clients are not what the
    // latencies measure.
    int threads = 4;
    std::string server = LUMORA_SERVER_BINARY;
};

bool parse(int argc, char** argv, Options& options) {
    // Arguments are read as pairs of name and value; a name left without its value is not reached
    // here but caught by the count below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients")
            options.clients = std::atoi(argv[i + 1]);
        else if (name == "--seconds")
            options.seconds = std::atoi(argv[i + 1]);
        else if (name == "--arrivals-per-second")
            options.arrivalsPerSecond = std::atof(argv[i + 1]);
        else if (name == "--threads")
            options.threads = std::atoi(argv[i + 1]);
        else if (name == "--server")
            options.server = argv[i + 1];
        else
            return false;
    }
    // With the program's name, complete pairs make argc odd: "--clients 100" gives 3, a lone
    // "--clients" gives 2. atoi turns text that is no number into 0, which the checks for more
    // than 0 refuse.
    return argc % 2 == 1 && options.clients > 0 && options.seconds > 0 && options.arrivalsPerSecond >= 0 &&
           options.threads > 0;
}

// Two sockets per client at the start (login and gate) are more than the usual 1024 files.
void raiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // A process may raise its soft limit up to the hard one without special rights.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The p99 of the requests other than logins sent up to `until` (or all of them).
std::string othersSummary(const std::vector<LoadReport::Sample>& samples, LoadReport::Clock::time_point until) {
    LatencyStats stats;
    for (const LoadReport::Sample& sample : samples) {
        // The moment of sending decides, so a request sent before `until` counts even if its reply
        // came later.
        if (sample.sent <= until)
            stats.add(sample.latency);
    }
    return stats.summary();
}

std::string everySummary(LoadReport& report) {
    LatencyStats stats;
    for (const LoadReport::Sample& sample : report.others)
        stats.add(sample.latency);
    // The login figures are kept as milliseconds, so they are turned back into clock durations
    // before they are added: 12.5 becomes 12.5 ms in the clock's own ticks.
    for (double millis : report.login.values())
        stats.add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(millis)));
    return stats.summary();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: server_load [--clients N] [--seconds S] [--arrivals-per-second N] [--threads N] [--server PATH]\n");
        return 2;
    }
    raiseFileLimit();
    // The process id in the name keeps runs at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumora-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ServerChild server(options.server, folder, {});
    if (!server.started()) {
        std::fprintf(stderr, "server_load: the server did not start; see %s\n", (folder / "server.log").c_str());
        return 1;
    }
    // This is read before any client exists, as the baseline for the figures taken after the run.
    const long idleKb = server.memoryKb("VmRSS:");

    // One loop and one report per thread; the reports are merged at the end.
    std::vector<std::unique_ptr<boost::asio::io_context>> loops;
    // The vector gets its full size at once because the clients keep references to its elements;
    // growing it later could move them.
    std::vector<LoadReport> reports(static_cast<std::size_t>(options.threads));
    for (int t = 0; t < options.threads; ++t)
        loops.push_back(std::make_unique<boost::asio::io_context>());
    const auto begin = std::chrono::steady_clock::now();
    const auto end = begin + std::chrono::seconds(options.seconds);
    // Clients and arrival timers are declared after the loops they use, so these vectors are
    // destroyed first.
    std::vector<std::shared_ptr<LoadClient>> clients;
    std::vector<std::unique_ptr<boost::asio::steady_timer>> arrivals;
    for (int i = 0; i < options.clients; ++i) {
        // The index gives each client its own device id and random seed and spreads the games:
        // clients 0 to 4 get games 1 to 5, and client 5 gets game 1 again.
        LoadClient::Settings settings{static_cast<std::uint16_t>(server.loginPort()), end, "load-" + std::to_string(i),
                                      1 + i % 5, static_cast<unsigned>(i)};
        const auto thread = static_cast<std::size_t>(i % options.threads);
        boost::asio::io_context& io = *loops[thread];
        clients.push_back(std::make_shared<LoadClient>(io, settings, reports[thread]));
        if (options.arrivalsPerSecond == 0) {
            // The loops are not running yet, so handlers queued on them wait for the threads
            // below.
            clients.back()->start();
            continue;
        }
        // Client i is due i / rate seconds after begin: at 50 per second, client 100 starts after
        // 2 s. The timers stay in the vector because destroying one would cancel its wait.
        arrivals.push_back(std::make_unique<boost::asio::steady_timer>(
            io, begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(i / options.arrivalsPerSecond))));
        arrivals.back()->async_wait([client = clients.back()](boost::system::error_code error) {
            if (!error)
                client->start();
        });
    }
    std::vector<std::thread> threads;
    // A loop returns when it has no work left, or at the latest 30 s after the end, which leaves
    // time for the last replies and the 10 s timeout. Arrivals must fall before that cutoff for
    // their clients to start.
    for (auto& loop : loops)
        threads.emplace_back([&loop, end] { loop->run_until(end + std::chrono::seconds(30)); });
    for (std::thread& thread : threads)
        thread.join();
    // The reports are read only after the join, when no thread writes to them any more.
    LoadReport report;
    for (LoadReport& part : reports)
        report.merge(part);
    // Both figures must be read while the server process still exists, so before stop.
    const long peakKb = server.memoryKb("VmHWM:");
    const long endKb = server.memoryKb("VmRSS:");
    const bool stoppedCleanly = server.stop();

    std::printf("clients %d, %d s, ", options.clients, options.seconds);
    if (options.arrivalsPerSecond > 0)
        std::printf("arriving at %g/s", options.arrivalsPerSecond);
    else
        std::printf("all at once");
    std::printf("; finished %d, errors %d\n", report.finished, report.errors);
    for (const std::string& error : report.firstErrors)
        std::printf("  error: %s\n", error.c_str());
    std::printf("login (device + gate)  %s\n", report.login.summary().c_str());
    std::printf("enter room             %s\n", report.enterRoom.summary().c_str());
    std::printf("heartbeat              %s\n", report.heartbeat.summary().c_str());
    std::printf("chat round trip        %s\n", report.chat.summary().c_str());
    std::printf("user info              %s\n", report.userInfo.summary().c_str());
    std::printf("other requests, sent before the last login was in: %s\n",
                othersSummary(report.others, report.lastLogin).c_str());
    std::printf("every request, logins included: %s\n", everySummary(report).c_str());
    std::printf("server memory: %ld kB idle, %ld kB peak, %ld kB at the end; %s\n", idleKb, peakKb, endKb,
                stoppedCleanly ? "stopped cleanly" : "did not stop cleanly");
    // A client cut off with its loop may have reported no error; comparing the finished count with
    // the number of clients catches it.
    const bool clean = report.errors == 0 && report.finished == options.clients && stoppedCleanly;
    // After an unclean run the folder stays, so that the server's log can be read.
    if (clean)
        std::filesystem::remove_all(folder);
    return clean ? 0 : 1;
}
