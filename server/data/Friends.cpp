/*
 * Keeps friend lists as one-way SQLite rows, so a mutual friendship is two rows, (a, b) and (b,
 * a), each added and removed on its own, and lookups go to the database since no list is held in
 * memory.
 */
#include "server/data/Friends.h"

#include "server/core/Clock.h"
#include "server/data/Database.h"

namespace server {

Friends::Friends(Database& database, const Clock& clock) : _database(database), _clock(clock) {}

bool Friends::isFriend(std::int32_t uid, std::int32_t friendUid) {
    auto row = _database.prepare("SELECT 1 FROM friends WHERE uid = ?1 AND friend_uid = ?2");
    return row.bind(1, uid).bind(2, friendUid).next();
}

int Friends::count(std::int32_t uid) {
    auto row = _database.prepare("SELECT COUNT(*) FROM friends WHERE uid = ?1");
    return row.bind(1, uid).next() ? static_cast<int>(row.integer(0)) : 0;
}

std::vector<std::int32_t> Friends::list(std::int32_t uid) {
    auto rows = _database.prepare("SELECT friend_uid FROM friends WHERE uid = ?1 ORDER BY friend_uid");
    rows.bind(1, uid);
    std::vector<std::int32_t> friends;
    while (rows.next())
        friends.push_back(static_cast<std::int32_t>(rows.integer(0)));
    return friends;
}

// The pair is the table's primary key, so adding the same friend twice fails the statement and
// with it the caller's transaction; ask `isFriend` first.
bool Friends::add(std::int32_t uid, std::int32_t friendUid) {
    auto insert = _database.prepare("INSERT INTO friends (uid, friend_uid, since) VALUES (?1, ?2, ?3)");
    return insert.bind(1, uid).bind(2, friendUid).bind(3, _clock.now()).run();
}

bool Friends::remove(std::int32_t uid, std::int32_t friendUid) {
    bool removed = false;
    _database.transaction([&] {
        // Looked up inside the transaction, so a missing entry ends it with false before any
        // delete runs.
        removed = isFriend(uid, friendUid);
        auto erase = _database.prepare("DELETE FROM friends WHERE uid = ?1 AND friend_uid = ?2");
        return removed && erase.bind(1, uid).bind(2, friendUid).run();
    });
    return removed;
}

} // namespace server
