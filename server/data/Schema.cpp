/*
 * Brings the database's tables up to the version this program expects. SQLite's `user_version`
 * records how many steps a database has taken; `apply` reads it, then runs the steps still lacking
 * in order and stores the new number in one transaction. A failure on the way therefore leaves the
 * old version with its old tables, and a later start can try again.
 */
#include "server/data/Schema.h"

#include "server/data/Database.h"

#include <iterator>

namespace server {

namespace {

constexpr int kVersion = 2;

// Balances carry CHECK constraints so that no code path can ever store a negative or
// overflowing amount, whatever a request asks for.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS players (
    uid INTEGER PRIMARY KEY,
    device_id TEXT UNIQUE,
    email TEXT UNIQUE,
    password_hash TEXT,
    disabled INTEGER NOT NULL DEFAULT 0,
    nickname TEXT NOT NULL,
    face INTEGER NOT NULL,
    sex INTEGER NOT NULL,
    city TEXT NOT NULL DEFAULT '',
    birthday BLOB NOT NULL DEFAULT '',
    title INTEGER NOT NULL DEFAULT 0,
    signature BLOB NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 1,
    exp INTEGER NOT NULL DEFAULT 0,
    chips INTEGER NOT NULL CHECK (chips >= 0),
    gold INTEGER NOT NULL CHECK (gold >= 0 AND gold <= 2147483647),
    likes INTEGER NOT NULL DEFAULT 0 CHECK (likes >= 0 AND likes <= 2147483647),
    vip_level INTEGER NOT NULL DEFAULT 0,
    vip_exp INTEGER NOT NULL DEFAULT 0,
    capacity INTEGER NOT NULL,
    free_since INTEGER NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS likes (
    from_uid INTEGER NOT NULL,
    to_uid INTEGER NOT NULL,
    at INTEGER NOT NULL,
    day INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS likes_by_pair ON likes (from_uid, to_uid, at);
CREATE INDEX IF NOT EXISTS likes_by_day ON likes (day, to_uid);
CREATE TABLE IF NOT EXISTS friends (
    uid INTEGER NOT NULL,
    friend_uid INTEGER NOT NULL,
    since INTEGER NOT NULL,
    PRIMARY KEY (uid, friend_uid)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS friends_by_friend ON friends (friend_uid);
CREATE TABLE IF NOT EXISTS gifts (
    id INTEGER PRIMARY KEY,
    from_uid INTEGER NOT NULL,
    to_uid INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    at INTEGER NOT NULL,
    day INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS gifts_by_receiver ON gifts (to_uid, id);
CREATE INDEX IF NOT EXISTS gifts_by_day ON gifts (day);
CREATE TABLE IF NOT EXISTS achievements (
    uid INTEGER NOT NULL,
    type INTEGER NOT NULL,
    subtype INTEGER NOT NULL,
    value INTEGER NOT NULL DEFAULT 0,
    got_level INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (uid, type, subtype)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS results (
    id INTEGER PRIMARY KEY,
    uid INTEGER NOT NULL,
    game INTEGER NOT NULL,
    bet INTEGER NOT NULL,
    net INTEGER NOT NULL,
    at INTEGER NOT NULL,
    day INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS results_by_day ON results (day, game, uid);
CREATE TABLE IF NOT EXISTS purchases (
    order_id TEXT NOT NULL UNIQUE,
    uid INTEGER NOT NULL,
    product TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS month_cards (
    uid INTEGER PRIMARY KEY,
    first_day INTEGER NOT NULL,
    last_day INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS welfare_claims (
    uid INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    day INTEGER NOT NULL,
    times INTEGER NOT NULL,
    PRIMARY KEY (uid, kind, day)
) WITHOUT ROWID;
)sql";

// A step of its own, since databases at version 1 have `kTables` behind them and do not run it
// again. Editing a CREATE TABLE IF NOT EXISTS would not alter a table that exists already, so
// later changes belong in further steps.
constexpr const char* kJackpots = R"sql(
CREATE TABLE IF NOT EXISTS jackpots (
    game INTEGER NOT NULL,
    level INTEGER NOT NULL,
    amount INTEGER NOT NULL CHECK (amount >= 0),
    PRIMARY KEY (game, level)
) WITHOUT ROWID;
)sql";

// Step n takes a database from version n to version n + 1; a new database takes them all.
constexpr const char* kSteps[] = {kTables, kJackpots};
static_assert(std::size(kSteps) == kVersion);

// SQLite reports 0 for a new file, which makes all steps run; -1 stands for a version that could
// not be read.
std::int64_t storedVersion(Database& database) {
    auto version = database.prepare("PRAGMA user_version");
    return version.next() ? version.integer(0) : -1;
}

} // namespace

bool Schema::apply(Database& database) {
    const std::int64_t current = storedVersion(database);
    // A database newer than the program is refused rather than used with tables it does not know.
    if (current < 0 || current > kVersion)
        return false;
    if (current == kVersion)
        return true;
    return database.transaction([&] {
        // The version is also the index of the next step: from 0 both run, from 1 only `kJackpots`
        // does.
        for (std::int64_t step = current; step < kVersion; ++step) {
            if (!database.execute(kSteps[step]))
                return false;
        }
        // Inside the same transaction as the steps, so the new version is not recorded without its
        // tables.
        return database.execute("PRAGMA user_version = 2");
    });
}

} // namespace server
