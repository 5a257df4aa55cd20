/*
 * Reads and overwrites the stored amount of a jackpot, keyed by game and level, keeping no copy in
 * memory.
 */
#include "server/data/Jackpots.h"

#include "server/data/Database.h"

namespace server {

std::optional<std::int64_t> Jackpots::amount(std::int32_t game, std::int32_t level) {
    auto row = _database.prepare("SELECT amount FROM jackpots WHERE game = ?1 AND level = ?2");
    if (!row.bind(1, game).bind(2, level).next())
        return std::nullopt;
    return row.integer(0);
}

bool Jackpots::set(std::int32_t game, std::int32_t level, std::int64_t amount) {
    // The upsert relies on (game, level) being the primary key; a negative amount fails the
    // table's CHECK.
    auto upsert = _database.prepare("INSERT INTO jackpots (game, level, amount) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT (game, level) DO UPDATE SET amount = excluded.amount");
    return upsert.bind(1, game).bind(2, level).bind(3, amount).run();
}

} // namespace server
