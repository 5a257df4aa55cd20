// server_hands: video poker hands settled per second by lumora-server with 1, 10 and 100
// players (each deal, draw and result durable before its reply), then bare SQLite doing the
// same writes one hand per commit.
#include "BareHands.h"
#include "HandPlayer.h"
#include "ServerChild.h"

#include "common/GameConfig.h"

#include <boost/asio/io_context.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Options {
    std::vector<int> players = {1, 10, 100};
    double seconds = 10;
    std::string server = LUMORA_SERVER_BINARY;
};

bool parse(int argc, char** argv, Options& options) {
    // Flags come in pairs, and the bound keeps argv[i + 1] in range. A last flag without a value
    // is not read here; the check after the loop catches it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--players") {
            // The list replaces the defaults: "5,50" leaves exactly those two counts.
            options.players.clear();
            std::istringstream list(argv[i + 1]);
            for (std::string count; std::getline(list, count, ',');)
                options.players.push_back(std::atoi(count.c_str()));
        } else if (name == "--seconds") {
            options.seconds = std::atof(argv[i + 1]);
        } else if (name == "--server") {
            options.server = argv[i + 1];
        } else {
            return false;
        }
    }
    // argc includes the program name, so "--seconds 5" makes 3 and passes, while "--seconds" alone
    // makes 2 and fails. Text that atof cannot read becomes 0 and is refused as well.
    return argc % 2 == 1 && options.seconds > 0;
}

// Hands per second of `count` players, each on a server of its own; negative on any error.
double playHands(const Options& options, int count, const std::filesystem::path& folder) {
    // Each run starts without an old database, and the folder must exist before the child opens
    // its log in it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ServerChild server(options.server, folder, {"--starting-chips", "1000000000000"});
    if (!server.started()) {
        std::fprintf(stderr, "server_hands: the server did not start; see %s\n", (folder / "server.log").c_str());
        return -1;
    }
    // Declared before the players, which keep a reference to it, so that they are destroyed first.
    boost::asio::io_context io;
    std::vector<std::shared_ptr<HandPlayer>> players;
    int seated = 0;
    int finished = 0;
    std::string failure;
    std::chrono::steady_clock::time_point begin;
    const auto window =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(options.seconds));
    for (int i = 0; i < count; ++i) {
        HandPlayer::Settings settings;
        settings.loginPort = static_cast<std::uint16_t>(server.loginPort());
        settings.deviceId = "hands-" + std::to_string(i);
        // The 2, 1, 1 are the numbers HandPlayer sends when it enters the room, so the two places
        // have to change together.
        settings.bet = common::GameConfig::roomMinBet(2, 1, 1);
        // The last player to sit down starts everyone: of ten, nine calls return early and the
        // tenth sets the common start. No handler runs before run_until, so the vector is complete
        // by then, and login time stays out of the window.
        settings.seated = [&] {
            if (++seated < count)
                return;
            begin = std::chrono::steady_clock::now();
            for (auto& player : players)
                player->play(begin + window);
        };
        // Once every count is final nothing is left to wait for.
        settings.finished = [&] {
            if (++finished == count)
                io.stop();
        };
        settings.failed = [&](const std::string& what) {
            // Only the first failure is kept, as it is the one that stopped the run.
            if (failure.empty())
                failure = what;
            io.stop();
        };
        players.push_back(std::make_shared<HandPlayer>(io, settings));
        players.back()->start();
    }
    // Allows 30 seconds for login and seating on top of the window, so a 10 second run is given up
    // after 40 if a reply never comes.
    io.run_until(std::chrono::steady_clock::now() + std::chrono::seconds(30) + window);
    // Stopped before the result is judged, because a server that does not exit with status 0 also
    // fails the run.
    const bool stopped = server.stop();
    if (!failure.empty() || finished < count || !stopped) {
        std::fprintf(stderr, "server_hands: %s\n", failure.empty() ? "the run did not finish" : failure.c_str());
        return -1;
    }
    long hands = 0;
    for (const auto& player : players)
        hands += player->hands();
    // Players count only hands settled before the common end, so the nominal window is the right
    // divisor: 100 players with 50 hands each in 10 seconds give 500.
    return static_cast<double>(hands) / options.seconds;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: server_hands [--players 1,10,100] [--seconds S] [--server PATH]\n");
        return 2;
    }
    // The process id keeps two runs at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumora-hands-" + std::to_string(getpid()));
    bool clean = true;
    for (int count : options.players) {
        const double rate = playHands(options, count, folder / ("players-" + std::to_string(count)));
        // A failed count prints its negative rate and the remaining counts still run; the failure
        // shows in the exit status.
        clean = clean && rate >= 0;
        std::printf("video poker hands settled per second, %3d player(s): %.0f\n", count, rate);
        std::fflush(stdout);
    }
    // With an empty player list nothing has made this folder yet, and SQLite does not create
    // directories.
    std::filesystem::create_directories(folder);
    const double bare = BareHands::run((folder / "bare.db").string(), options.seconds);
    clean = clean && bare >= 0;
    std::printf("bare SQLite, the same writes, one hand per commit: %.0f\n", bare);
    // After a failure the folder stays, so the server logs and databases can be examined.
    if (clean)
        std::filesystem::remove_all(folder);
    return clean ? 0 : 1;
}
