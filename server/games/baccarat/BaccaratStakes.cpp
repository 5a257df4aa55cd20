/*
 * Mirrors each open bet as a database row, so that chips taken for a bet can be found again after
 * a stop. The methods that change single bets open no transaction themselves; the caller joins
 * them with the ledger's change. refundLeftovers() opens its own and needs no object of this
 * class.
 */
#include "server/games/baccarat/BaccaratStakes.h"

#include "server/data/Database.h"
#include "server/data/Ledger.h"

#include <utility>
#include <vector>

namespace server {

namespace {

constexpr const char* kTable = "CREATE TABLE IF NOT EXISTS baccarat_stakes ("
                               "uid INTEGER NOT NULL, area INTEGER NOT NULL, room INTEGER NOT NULL, "
                               "amount INTEGER NOT NULL CHECK (amount > 0), PRIMARY KEY (uid, area))";

} // namespace

bool BaccaratStakes::open() { return _database.execute(kTable); }

bool BaccaratStakes::refundLeftovers(Database& database, Ledger& ledger) {
    // On a new database the SELECT below would fail without this.
    if (!database.execute(kTable))
        return false;
    return database.transaction([&] {
        std::vector<std::pair<std::int32_t, std::int64_t>> stakes;
        auto rows = database.prepare("SELECT uid, amount FROM baccarat_stakes");
        while (rows.next())
            stakes.emplace_back(static_cast<std::int32_t>(rows.integer(0)), rows.integer(1));
        // One refused payment fails the whole refund, so no stake is deleted unpaid.
        for (const auto& [uid, amount] : stakes) {
            if (!ledger.addChips(uid, amount))
                return false;
        }
        return database.prepare("DELETE FROM baccarat_stakes").run();
    });
}

bool BaccaratStakes::add(std::int32_t uid, std::int32_t room, std::int32_t area, std::int64_t amount) {
    // A second bet on the same area adds to the row: 100 and then 50 leave 150.
    auto upsert = _database.prepare("INSERT INTO baccarat_stakes (uid, area, room, amount) VALUES (?1, ?2, ?3, ?4) "
                                    "ON CONFLICT (uid, area) DO UPDATE SET amount = amount + excluded.amount");
    return upsert.bind(1, uid).bind(2, area).bind(3, room).bind(4, amount).run();
}

bool BaccaratStakes::remove(std::int32_t uid, std::int32_t area) {
    return _database.prepare("DELETE FROM baccarat_stakes WHERE uid = ?1 AND area = ?2")
        .bind(1, uid)
        .bind(2, area)
        .run();
}

bool BaccaratStakes::move(std::int32_t uid, std::int32_t from, std::int32_t to) {
    // Three steps cover both cases. With 100 on `from` and 50 on `to`, this makes `to` 150, the
    // next changes nothing and remove() drops `from`. Without a `to` row this changes nothing and
    // the next renames `from`. The two areas must differ, or remove() would delete the stake.
    auto joined = _database.prepare("UPDATE baccarat_stakes SET amount = amount + (SELECT amount FROM baccarat_stakes "
                                    "WHERE uid = ?1 AND area = ?2) WHERE uid = ?1 AND area = ?3");
    if (!joined.bind(1, uid).bind(2, from).bind(3, to).run())
        return false;
    auto moved = _database.prepare("UPDATE baccarat_stakes SET area = ?3 WHERE uid = ?1 AND area = ?2 AND NOT EXISTS "
                                   "(SELECT 1 FROM baccarat_stakes WHERE uid = ?1 AND area = ?3)");
    if (!moved.bind(1, uid).bind(2, from).bind(3, to).run())
        return false;
    return remove(uid, from);
}

bool BaccaratStakes::removeAll(std::int32_t uid) {
    return _database.prepare("DELETE FROM baccarat_stakes WHERE uid = ?1").bind(1, uid).run();
}

} // namespace server
