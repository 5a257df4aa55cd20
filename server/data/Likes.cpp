/*
 * Stores each like with its time and works out from the latest one how long a pair must wait.
 */
#include "server/data/Likes.h"

#include "server/core/Clock.h"
#include "server/data/Database.h"

#include <algorithm>

namespace server {

Likes::Likes(Database& database, const Clock& clock) : _database(database), _clock(clock) {}

std::int64_t Likes::coolDownLeft(std::int32_t fromUid, std::int32_t toUid) {
    auto row = _database.prepare("SELECT MAX(at) FROM likes WHERE from_uid = ?1 AND to_uid = ?2");
    // MAX without matching rows still yields one row, holding NULL, hence the second test.
    if (!row.bind(1, fromUid).bind(2, toUid).next() || row.isNull(0))
        return 0;
    // Liked at 10000 and now 12400: 10000 + 3600 - 12400 leaves 1200 seconds.
    return std::max<std::int64_t>(0, row.integer(0) + kCoolDownSeconds - _clock.now());
}

// Leaves the cool-down to the caller, who asks `coolDownLeft` first.
bool Likes::record(std::int32_t fromUid, std::int32_t toUid) {
    const std::int64_t now = _clock.now();
    auto insert = _database.prepare("INSERT INTO likes (from_uid, to_uid, at, day) VALUES (?1, ?2, ?3, ?4)");
    return insert.bind(1, fromUid).bind(2, toUid).bind(3, now).bind(4, _clock.dayOf(now)).run();
}

} // namespace server
