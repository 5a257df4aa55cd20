/*
 * Keeps one month card per player as a span of day numbers, which `extend` either lengthens or
 * replaces.
 */
#include "server/data/MonthCards.h"

#include "server/core/Clock.h"
#include "server/data/Database.h"

namespace server {

MonthCards::MonthCards(Database& database, const Clock& clock) : _database(database), _clock(clock) {}

// An expired card is returned too; `covers` tells whether it still counts.
std::optional<MonthCards::Card> MonthCards::find(std::int32_t uid) {
    auto row = _database.prepare("SELECT first_day, last_day FROM month_cards WHERE uid = ?1");
    if (!row.bind(1, uid).next())
        return std::nullopt;
    return Card{row.integer(0), row.integer(1)};
}

bool MonthCards::extend(std::int32_t uid, std::int32_t days) {
    const std::int64_t today = _clock.today();
    const std::optional<Card> current = find(uid);
    // Both ends count: 30 days from day 100 end on day 129. Extended by 30 on day 129, the card is
    // still running and becomes 100 to 159; on day 130 a new one would start.
    Card card{today, today + days - 1};
    if (current && current->lastDay >= today)
        card = {current->firstDay, current->lastDay + days};
    auto upsert = _database.prepare(
        "INSERT INTO month_cards (uid, first_day, last_day) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (uid) DO UPDATE SET first_day = excluded.first_day, last_day = excluded.last_day");
    return upsert.bind(1, uid).bind(2, card.firstDay).bind(3, card.lastDay).run();
}

} // namespace server
