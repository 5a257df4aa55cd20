#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// The command line of lumora-server.
struct ServerOptions {
    enum class Command { Serve, MakeStoreKeys, DisableAccount, Help };

    Command command = Command::Serve;
    std::string bindAddress = "127.0.0.1";
    std::uint16_t loginPort = 7001;
    std::uint16_t gatePort = 7002;
    // Scheme and host that the login reply names for the gate; empty means "ws://" + bindAddress.
    std::string gateHost;
    std::string databasePath = "lumora-server.db";
    std::string itemsPath = "res/Items.txt";
    std::string achievementsPath = "res/Achievements.txt";
    std::string storePublicKeyPath;
    std::string storeKeyDirectory;
    // Decks for the card tables to deal in order instead of shuffling (ScriptedDeckSource).
    std::string deckScriptPath;
    // Threads that accept, hand-shake, read and write the connections.
    std::int32_t networkThreads = 4;
    double timeScale = 1.0;
    std::int64_t startTime = 0;
    double idleTimeoutSeconds = 60.0;
    // A connection that has not logged in by then is closed, whatever it sends meanwhile.
    double loginDeadlineSeconds = 5.0;
    // Open connections of each port, overall (0: what the open-file limit leaves room for) and
    // from one address (0: 64, and no more than a quarter of the overall limit).
    std::int32_t maxConnections = 0;
    std::int32_t maxConnectionsPerAddress = 0;
    // New device accounts one address may make at once; one more every 30 s after that.
    std::int32_t newAccountsPerAddress = 20;
    std::int32_t minVersion = 1;
    std::int32_t friendLimit = 100;
    std::int64_t startingChips = 20000;
    std::int32_t startingGold = 50;
    std::int32_t accountToDisable = 0;

    // Empty text when the arguments are fine, else what is wrong with them.
    static std::string parse(int argc, char** argv, ServerOptions& out);
    static const char* usage();

    std::string advertisedGateHost() const;
};

} // namespace server
