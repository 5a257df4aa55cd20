/*
 * Keeps unsettled rounds in a table of their own and clears them up at start. `finishLeftovers`
 * creates the table, reads the rows left in it, and for each either calls the finisher of its game
 * or gives the stake back through the ledger. While the server runs, `store` and `end` add and
 * delete a row within the transactions that move the stake.
 */
#include "server/data/RoundsInFlight.h"

#include "server/data/Database.h"
#include "server/data/Ledger.h"

namespace server {

namespace {

// The key (game, uid) makes a second `store` fail while the player's earlier round in that game
// has not ended.
constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS rounds_in_flight (
    game INTEGER NOT NULL,
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    stake INTEGER NOT NULL CHECK (stake >= 0),
    state BLOB NOT NULL,
    PRIMARY KEY (game, uid)
) WITHOUT ROWID;
)sql";

} // namespace

bool RoundsInFlight::create(Database& database) { return database.execute(kCreate); }

bool RoundsInFlight::finishLeftovers(Database& database, Ledger& ledger,
                                     const std::map<std::int32_t, Finisher>& finishers) {
    if (!database.transaction([&] { return create(database); }))
        return false;
    RoundsInFlight rounds(database);
    // `all` has read the rows into memory first, so ending a round does not disturb the loop.
    for (const Round& round : rounds.all()) {
        const auto finisher = finishers.find(round.game);
        if (finisher != finishers.end()) {
            if (!finisher->second(round))
                return false;
            continue;
        }
        // Refund and delete commit together; apart, a stop between them would refund the stake
        // again at the next start.
        const bool refunded = database.transaction(
            [&] { return ledger.addChips(round.uid, round.stake) && rounds.end(round.game, round.uid); });
        if (!refunded)
            return false;
    }
    return true;
}

bool RoundsInFlight::store(const Round& round) {
    auto insert =
        _database.prepare("INSERT INTO rounds_in_flight (game, uid, level, stake, state) VALUES (?1, ?2, ?3, ?4, ?5)");
    return insert.bind(1, round.game)
        .bind(2, round.uid)
        .bind(3, round.level)
        .bind(4, round.stake)
        .bindBlob(5, round.state)
        .run();
}

bool RoundsInFlight::end(std::int32_t game, std::int32_t uid) {
    auto erase = _database.prepare("DELETE FROM rounds_in_flight WHERE game = ?1 AND uid = ?2");
    return erase.bind(1, game).bind(2, uid).run();
}

std::vector<RoundsInFlight::Round> RoundsInFlight::all() {
    std::vector<Round> rounds;
    auto select = _database.prepare("SELECT game, uid, level, stake, state FROM rounds_in_flight ORDER BY game, uid");
    while (select.next()) {
        rounds.push_back({static_cast<std::int32_t>(select.integer(0)), static_cast<std::int32_t>(select.integer(1)),
                          static_cast<std::int32_t>(select.integer(2)), select.integer(3), select.text(4)});
    }
    return rounds;
}

} // namespace server
