/*
 * Turns the command line into an exit code: 2 when it does not parse, 1 when starting or a one-off
 * command fails, 0 otherwise. Parsing comes first, then libsodium is started, and only then does
 * the chosen command run. Problems are printed to standard error, results to standard output.
 */
#include "server/core/ServerMain.h"

#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/core/ServerOptions.h"
#include "server/core/StoreKeys.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Schema.h"

#include <sodium.h>

#include <cstdio>

namespace server {

int ServerMain::run(int argc, char** argv) {
    ServerOptions options;
    const std::string problem = ServerOptions::parse(argc, argv, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "lumora-server: %s\n%s", problem.c_str(), ServerOptions::usage());
        return 2;
    }
    // A repeated initialisation returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "lumora-server: libsodium did not start\n");
        return 1;
    }
    // The one-off commands return their exit code from here; only Serve goes on past the switch.
    switch (options.command) {
    case ServerOptions::Command::Help: std::fputs(ServerOptions::usage(), stdout); return 0;
    case ServerOptions::Command::MakeStoreKeys: return makeStoreKeys(options);
    case ServerOptions::Command::DisableAccount: return disableAccount(options);
    case ServerOptions::Command::Serve: break;
    }
    return serve(options);
}

int ServerMain::serve(const ServerOptions& options) {
    Log::takeOverLibraryLogs();
    Server server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "lumora-server: %s\n", error.c_str());
        return 1;
    }
    // The first line of standard output is what scripts and tests wait for.
    std::printf("listening login=%u gate=%u\n", server.loginPort(), server.gatePort());
    // Standard output to a pipe is normally buffered in full, so without the flush a waiting
    // script would not see the ports while the server runs. They are asked of the server because
    // an option of 0 lets a free port be picked.
    std::fflush(stdout);
    Log::line("listening on %s: login port %u, gate port %u, time scale %g", options.bindAddress.c_str(),
              server.loginPort(), server.gatePort(), options.timeScale);
    server.run();
    return 0;
}

int ServerMain::makeStoreKeys(const ServerOptions& options) {
    std::string error;
    if (!StoreKeys::generate(options.storeKeyDirectory, error)) {
        std::fprintf(stderr, "lumora-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s/%s and %s/%s\n", options.storeKeyDirectory.c_str(), StoreKeys::kSecretFileName,
                options.storeKeyDirectory.c_str(), StoreKeys::kPublicFileName);
    return 0;
}

int ServerMain::disableAccount(const ServerOptions& options) {
    Database database;
    std::string error;
    // The schema is applied only to a database that opened. Its failure leaves the error text
    // empty, hence the fallback message.
    if (!database.open(options.databasePath, error) || !Schema::apply(database)) {
        std::fprintf(stderr, "lumora-server: %s\n", error.empty() ? "cannot set up the database" : error.c_str());
        return 1;
    }
    // Accounts needs a clock and new-player settings to be built; no account is made here, so the
    // settings stay empty.
    const Clock clock(1.0, 0);
    Accounts accounts(database, clock, {});
    if (!accounts.disable(options.accountToDisable)) {
        std::fprintf(stderr, "lumora-server: no player %d\n", options.accountToDisable);
        return 1;
    }
    std::printf("player %d can no longer log in\n", options.accountToDisable);
    return 0;
}

} // namespace server
