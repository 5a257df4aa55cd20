/*
 * Keeps one row of chips per uid in an SQL table that the constructor creates when it is absent.
 * set and remove open no transaction themselves, so a caller can join them with a balance change,
 * while refundAll wraps its credits and deletions in one.
 */
#include "server/games/texasholdem/TexasHoldemStacks.h"

#include "server/data/Database.h"
#include "server/data/Ledger.h"

namespace server {

TexasHoldemStacks::TexasHoldemStacks(Database& database) : _database(database) {
    _database.execute("CREATE TABLE IF NOT EXISTS texasholdem_stacks ("
                      "uid INTEGER PRIMARY KEY, chips INTEGER NOT NULL CHECK (chips >= 0))");
}

bool TexasHoldemStacks::set(std::int32_t uid, std::int64_t chips) {
    auto upsert = _database.prepare("INSERT INTO texasholdem_stacks (uid, chips) VALUES (?1, ?2) "
                                    "ON CONFLICT (uid) DO UPDATE SET chips = excluded.chips");
    return upsert.bind(1, uid).bind(2, chips).run();
}

bool TexasHoldemStacks::remove(std::int32_t uid) {
    return _database.prepare("DELETE FROM texasholdem_stacks WHERE uid = ?1").bind(1, uid).run();
}

std::vector<std::pair<std::int32_t, std::int64_t>> TexasHoldemStacks::all() {
    std::vector<std::pair<std::int32_t, std::int64_t>> stacks;
    auto rows = _database.prepare("SELECT uid, chips FROM texasholdem_stacks ORDER BY uid");
    while (rows.next())
        stacks.emplace_back(static_cast<std::int32_t>(rows.integer(0)), rows.integer(1));
    return stacks;
}

bool TexasHoldemStacks::refundAll(Ledger& ledger) {
    // The rows are read out in full first, so none are deleted while the query is still stepping.
    const auto stacks = all();
    if (stacks.empty())
        return true;
    return _database.transaction([&] {
        for (const auto& [uid, chips] : stacks) {
            // An empty stack needs no credit, but its row is still deleted.
            if ((chips > 0 && !ledger.addChips(uid, chips)) || !remove(uid))
                return false;
        }
        return true;
    });
}

} // namespace server
