/*
 * Stores open roulette stakes in a database table, one row per player and mask, and pays back
 * those still there at start. The row methods open no transaction of their own, so the caller can
 * join them with the matching change of balance; refundUnsettled() opens its own.
 */
#include "server/games/roulette/RouletteStakes.h"

#include "server/data/Database.h"
#include "server/data/Ledger.h"

namespace server {

namespace {

// The primary key is what the upsert in add() relies on to notice a place already bet.
constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS roulette_stakes (
    uid INTEGER NOT NULL,
    mask INTEGER NOT NULL,
    amount INTEGER NOT NULL CHECK (amount > 0),
    PRIMARY KEY (uid, mask)
) WITHOUT ROWID;
)sql";

} // namespace

bool RouletteStakes::create(Database& database) { return database.execute(kCreate); }

bool RouletteStakes::refundUnsettled(Database& database, Ledger& ledger) {
    return database.transaction([&] {
        if (!create(database))
            return false;
        RouletteStakes stakes(database);
        // all() has read every row into memory before the first balance is changed.
        for (const Row& row : stakes.all()) {
            if (!ledger.addChips(row.uid, row.amount))
                return false;
        }
        // The rows go only after every refund succeeded; both belong to one transaction, so no
        // stake is paid back twice.
        return database.prepare("DELETE FROM roulette_stakes").run();
    });
}

bool RouletteStakes::add(std::int32_t uid, std::int64_t mask, std::int64_t amount) {
    // excluded.amount is the new stake: a row of 50 and a bet of 30 become 80.
    auto upsert = _database.prepare("INSERT INTO roulette_stakes (uid, mask, amount) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT (uid, mask) DO UPDATE SET amount = amount + excluded.amount");
    return upsert.bind(1, uid).bind(2, mask).bind(3, amount).run();
}

bool RouletteStakes::remove(std::int32_t uid, std::int64_t mask) {
    auto erase = _database.prepare("DELETE FROM roulette_stakes WHERE uid = ?1 AND mask = ?2");
    return erase.bind(1, uid).bind(2, mask).run();
}

bool RouletteStakes::move(std::int32_t uid, std::int64_t from, std::int64_t to) {
    auto amount = _database.prepare("SELECT amount FROM roulette_stakes WHERE uid = ?1 AND mask = ?2");
    if (!amount.bind(1, uid).bind(2, from).next())
        return false;
    const std::int64_t moved = amount.integer(0);
    // Going through add() merges the stake with one already on the target. A failure between the
    // two steps would lose the stake if the caller's transaction did not undo the removal.
    return remove(uid, from) && add(uid, to, moved);
}

bool RouletteStakes::removeAll(std::int32_t uid) {
    auto erase = _database.prepare("DELETE FROM roulette_stakes WHERE uid = ?1");
    return erase.bind(1, uid).run();
}

std::vector<RouletteStakes::Row> RouletteStakes::all() {
    std::vector<Row> rows;
    auto select = _database.prepare("SELECT uid, mask, amount FROM roulette_stakes ORDER BY uid, mask");
    while (select.next())
        rows.push_back({static_cast<std::int32_t>(select.integer(0)), select.integer(1), select.integer(2)});
    return rows;
}

} // namespace server
