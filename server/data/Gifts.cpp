/*
 * Writes one row per gift handed over and reads a receiver's latest ones back, joined with the
 * sender's present nickname, face and sex from the players table rather than those at the time of
 * the gift.
 */
#include "server/data/Gifts.h"

#include "server/core/Clock.h"
#include "server/data/Database.h"

namespace server {

Gifts::Gifts(Database& database, const Clock& clock) : _database(database), _clock(clock) {}

bool Gifts::record(std::int32_t fromUid, std::int32_t toUid, std::int32_t itemId) {
    // Read once, so `at` and `day` cannot fall on different sides of midnight.
    const std::int64_t now = _clock.now();
    auto insert =
        _database.prepare("INSERT INTO gifts (from_uid, to_uid, item_id, at, day) VALUES (?1, ?2, ?3, ?4, ?5)");
    return insert.bind(1, fromUid).bind(2, toUid).bind(3, itemId).bind(4, now).bind(5, _clock.dayOf(now)).run();
}

std::vector<Gifts::Received> Gifts::received(std::int32_t uid, int limit) {
    auto rows = _database.prepare(
        "SELECT g.item_id, g.at, g.from_uid, p.nickname, p.face, p.sex FROM gifts g JOIN players p ON p.uid = "
        "g.from_uid WHERE g.to_uid = ?1 ORDER BY g.id DESC LIMIT ?2");
    rows.bind(1, uid).bind(2, limit);
    std::vector<Received> gifts;
    while (rows.next()) {
        // Filled by position, so the columns selected must keep the order of the fields in
        // `Received`.
        gifts.push_back({static_cast<std::int32_t>(rows.integer(0)), rows.integer(1),
                         static_cast<std::int32_t>(rows.integer(2)), rows.text(3),
                         static_cast<std::int32_t>(rows.integer(4)), static_cast<std::int32_t>(rows.integer(5))});
    }
    return gifts;
}

} // namespace server
