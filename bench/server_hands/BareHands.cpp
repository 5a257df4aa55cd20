/*
 * Measures how many hands per second plain SQLite commits without the server's network and game
 * code. A player is first made through the server's own classes, so the file has the real tables,
 * and then a bare connection opens the same file. The statements are prepared once and run in
 * order, one transaction per hand, until the time is up.
 */
#include "BareHands.h"

#include "server/core/Clock.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/data/RoundsInFlight.h"
#include "server/data/Schema.h"
#include "server/sessions/Sessions.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace {

// In the order the server runs them for a hand that pays nothing and advances one achievement.
constexpr std::array<const char*, 12> kHand = {
    "SELECT amount FROM jackpots WHERE game = 2 AND level = 1",
    "SELECT chips FROM players WHERE uid = ?1",
    "UPDATE players SET chips = chips - 100 WHERE uid = ?1",
    "INSERT INTO jackpots (game, level, amount) VALUES (2, 1, 50000) "
    "ON CONFLICT (game, level) DO UPDATE SET amount = excluded.amount + 1",
    "INSERT INTO rounds_in_flight (game, uid, level, stake, state) VALUES (2, ?1, 1, 100, "
    "x'0102030405060708090a0b0c0d')",
    "SELECT chips FROM players WHERE uid = ?1",
    "SELECT level FROM players WHERE uid = ?1",
    "UPDATE players SET level = level, exp = exp + 1 WHERE uid = ?1",
    "SELECT value, got_level FROM achievements WHERE uid = ?1 AND type = 2 AND subtype = 1",
    "INSERT INTO achievements (uid, type, subtype, value, got_level) VALUES (?1, 2, 1, 1, 0) "
    "ON CONFLICT (uid, type, subtype) DO UPDATE SET value = value + 1",
    "INSERT INTO results (uid, game, bet, net, at, day) VALUES (?1, 2, 100, -100, 0, 0)",
    "DELETE FROM rounds_in_flight WHERE game = 2 AND uid = ?1",
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A player with plenty of chips, made through the server's own schema and accounts.
int preparePlayer(const std::string& path) {
    server::Database database;
    std::string error;
    server::Sessions sessions(std::chrono::seconds(30));
    server::Ledger ledger(database, sessions);
    // Finishing the rounds a stop left behind makes their table, as the server does at start.
    if (!database.open(path, error) || !server::Schema::apply(database) ||
        !server::RoundsInFlight::finishLeftovers(database, ledger, {}))
        return 0;
    const server::Clock clock(1.0, 0);
    // The shift is done in 64 bits because a plain int would overflow. It gives about 1.1
    // trillion, enough for some eleven billion stakes of 100.
    server::Accounts accounts(database, clock, {std::int64_t{1} << 40, 0, 888});
    const auto player = accounts.findOrCreateForDevice("bare-sqlite");
    // 0 stands for failure here, and run() gives up on it before opening its own connection.
    return player ? player->uid : 0;
}

} // namespace

double BareHands::run(const std::string& path, double seconds) {
    const int uid = preparePlayer(path);
    sqlite3* db = nullptr;
    if (uid == 0 || sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return -1;
    exec(db, "PRAGMA journal_mode=WAL");
    // In WAL mode, FULL syncs the log at each commit while NORMAL does not, so a lower setting
    // would measure hands that are not yet durable.
    exec(db, "PRAGMA synchronous=FULL");
    std::array<sqlite3_stmt*, kHand.size()> statements{};
    for (std::size_t i = 0; i < kHand.size(); ++i) {
        if (sqlite3_prepare_v2(db, kHand[i], -1, &statements[i], nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", kHand[i], sqlite3_errmsg(db));
            return -1;
        }
    }
    const auto begin = std::chrono::steady_clock::now();
    const auto end =
        begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    long hands = 0;
    while (std::chrono::steady_clock::now() < end) {
        // IMMEDIATE takes the write lock at the start, so the hand does not begin as a reader and
        // upgrade at its first UPDATE.
        bool done = exec(db, "BEGIN IMMEDIATE");
        for (sqlite3_stmt* statement : statements) {
            // The two jackpot statements have no parameter, and binding one there would be an
            // error.
            if (sqlite3_bind_parameter_count(statement) > 0)
                sqlite3_bind_int(statement, 1, uid);
            while (sqlite3_step(statement) == SQLITE_ROW) {}
            // A statement must be reset before it can be bound again for the next hand.
            sqlite3_reset(statement);
        }
        done = done && exec(db, "COMMIT");
        if (!done)
            break;
        ++hands;
    }
    // The last hand may finish after the deadline, so the measured time is used: 5000 hands in
    // 10.002 seconds give 499.9 a second.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* statement : statements)
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return static_cast<double>(hands) / elapsed;
}
