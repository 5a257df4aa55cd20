/*
 * Reads and changes rows of the players table through prepared statements. Operations that check
 * before they write, or write several fields, run inside one database transaction, and a lambda
 * that returns false has its changes rolled back. The private lookups open no transaction of their
 * own, so they can be used inside one, where nesting is not allowed. Once the database commits in
 * groups, a successful change has joined the open group but may not be on disk yet.
 */
#include "server/data/Accounts.h"

#include "server/core/Clock.h"
#include "server/data/Database.h"

namespace server {

namespace {

// readPlayer takes these columns by position, so a change to the list or its order must be made in
// both places. COALESCE turns the NULL e-mail of an unbound account into empty text.
constexpr const char* kSelectPlayer =
    "SELECT uid, COALESCE(email, ''), disabled, nickname, face, sex, city, birthday, title, signature, level, "
    "exp, chips, gold, likes, vip_level, vip_exp, capacity, free_since FROM players WHERE uid = ?1";

// Needs a row on which next() has just succeeded.
PlayerRecord readPlayer(const Statement& row) {
    PlayerRecord player;
    player.uid = static_cast<std::int32_t>(row.integer(0));
    player.email = row.text(1);
    player.disabled = row.integer(2) != 0;
    player.nickname = row.text(3);
    player.face = static_cast<std::int32_t>(row.integer(4));
    player.sex = static_cast<std::int32_t>(row.integer(5));
    player.city = row.text(6);
    player.birthday = row.text(7);
    player.title = static_cast<std::int32_t>(row.integer(8));
    player.signature = row.text(9);
    player.level = static_cast<std::int32_t>(row.integer(10));
    player.exp = row.integer(11);
    player.chips = row.integer(12);
    player.gold = static_cast<std::int32_t>(row.integer(13));
    player.likes = static_cast<std::int32_t>(row.integer(14));
    player.vipLevel = static_cast<std::int32_t>(row.integer(15));
    player.vipExp = static_cast<std::int32_t>(row.integer(16));
    player.capacity = row.integer(17);
    player.freeSince = row.integer(18);
    return player;
}

// A missing value counts as success and runs no statement, which lets updateProfile chain the
// fields with &&. The SQL must take the value as ?1 and the uid as ?2.
bool setInteger(Database& database, const char* sql, std::int32_t uid, const std::optional<std::int32_t>& value) {
    return !value || database.prepare(sql).bind(1, *value).bind(2, uid).run();
}

bool setText(Database& database, const char* sql, std::int32_t uid, const std::optional<std::string>& value) {
    return !value || database.prepare(sql).bindText(1, *value).bind(2, uid).run();
}

// SQLite keeps a blob byte for byte and applies no column affinity to it.
bool setBlob(Database& database, const char* sql, std::int32_t uid, const std::optional<std::string>& value) {
    return !value || database.prepare(sql).bindBlob(1, *value).bind(2, uid).run();
}

} // namespace

// Database and clock are held by reference and must outlive this object; the starting balances are
// copied.
Accounts::Accounts(Database& database, const Clock& clock, NewPlayer newPlayer)
    : _database(database), _clock(clock), _newPlayer(newPlayer) {}

std::optional<PlayerRecord> Accounts::find(std::int32_t uid) {
    auto row = _database.prepare(kSelectPlayer);
    row.bind(1, uid);
    if (!row.next())
        return std::nullopt;
    return readPlayer(row);
}

bool Accounts::exists(std::int32_t uid) {
    // Disabled accounts count as existing too.
    auto row = _database.prepare("SELECT 1 FROM players WHERE uid = ?1");
    return row.bind(1, uid).next();
}

std::optional<std::int32_t> Accounts::uidForDevice(const std::string& deviceId) {
    auto row = _database.prepare("SELECT uid FROM players WHERE device_id = ?1");
    if (!row.bindText(1, deviceId).next())
        return std::nullopt;
    return static_cast<std::int32_t>(row.integer(0));
}

bool Accounts::createForDevice(const std::string& deviceId) {
    const std::int64_t now = _clock.now();
    // One statement picks the uid and inserts the row, so both uses of MAX(uid) see the same
    // table. On an empty table MAX is NULL and the first player gets 100001 and "Guest100001";
    // after 100041 comes 100042. The time ?5 fills both free_since and created.
    auto insert = _database.prepare(
        "INSERT INTO players (uid, device_id, nickname, face, sex, chips, gold, capacity, free_since, created) "
        "SELECT COALESCE(MAX(uid), 100000) + 1, ?1, 'Guest' || (COALESCE(MAX(uid), 100000) + 1), 1, 1, ?2, ?3, ?4, "
        "?5, ?5 FROM players");
    return insert.bindText(1, deviceId)
        .bind(2, _newPlayer.chips)
        .bind(3, _newPlayer.gold)
        .bind(4, _newPlayer.capacity)
        .bind(5, now)
        .run();
}

std::optional<PlayerRecord> Accounts::findForDevice(const std::string& deviceId) {
    const std::optional<std::int32_t> uid = uidForDevice(deviceId);
    return uid ? find(*uid) : std::nullopt;
}

// Lookup and insert share a transaction, so no other writer can add the same device between them.
std::optional<PlayerRecord> Accounts::findOrCreateForDevice(const std::string& deviceId) {
    std::optional<std::int32_t> uid;
    const bool committed = _database.transaction([&] {
        uid = uidForDevice(deviceId);
        if (uid)
            return true;
        if (!createForDevice(deviceId))
            return false;
        // The insert chose the uid inside SQL, so it is read back by device id.
        uid = uidForDevice(deviceId);
        return uid.has_value();
    });
    // Past this point `uid` is set, because the lambda returns true only when it holds a value.
    if (!committed)
        return std::nullopt;
    return find(*uid);
}

// The e-mail is looked up as passed, without lowercasing. A disabled account is returned with its
// flag set rather than hidden, so the caller has to test it.
std::optional<Accounts::Credentials> Accounts::credentials(const std::string& email) {
    auto row = _database.prepare("SELECT uid, password_hash, disabled FROM players WHERE email = ?1");
    if (!row.bindText(1, email).next())
        return std::nullopt;
    return Credentials{static_cast<std::int32_t>(row.integer(0)), row.text(1), row.integer(2) != 0};
}

Accounts::BindResult Accounts::bind(std::int32_t uid, const std::string& email, const std::string& passwordHash) {
    // Stays Failed when the transaction cannot begin or the uid is unknown.
    BindResult result = BindResult::Failed;
    _database.transaction([&] {
        const std::optional<bool> bound = isBound(uid);
        if (!bound)
            return false;
        // An existing binding is never overwritten: a second bind leaves the stored e-mail and
        // password hash as they were.
        if (*bound) {
            result = BindResult::AlreadyBound;
            return false;
        }
        auto update = _database.prepare("UPDATE players SET email = ?1, password_hash = ?2 WHERE uid = ?3");
        if (!update.bindText(1, email).bindText(2, passwordHash).bind(3, uid).run()) {
            // A taken e-mail shows up as a broken constraint on the update, not through a query
            // beforehand; other errors remain Failed.
            result = update.brokeConstraint() ? BindResult::EmailTaken : BindResult::Failed;
            return false;
        }
        result = BindResult::Bound;
        return true;
    });
    return result;
}

// Has three outcomes: nothing for an unknown uid, false for a player without an e-mail, true for a
// bound one.
std::optional<bool> Accounts::isBound(std::int32_t uid) {
    auto row = _database.prepare("SELECT email IS NOT NULL FROM players WHERE uid = ?1");
    if (!row.bind(1, uid).next())
        return std::nullopt;
    return row.integer(0) != 0;
}

bool Accounts::disable(std::int32_t uid) {
    return _database.transaction([&] {
        // An UPDATE that matches no row still succeeds in SQLite, so the uid is checked first.
        // Disabling an account twice succeeds both times.
        return exists(uid) && _database.prepare("UPDATE players SET disabled = 1 WHERE uid = ?1").bind(1, uid).run();
    });
}

// Applies all the given fields or none. With only nickname and city set, two updates run; if the
// city fails, the new nickname is rolled back with it.
bool Accounts::updateProfile(std::int32_t uid, const ProfileChange& change) {
    return _database.transaction([&] {
        return setInteger(_database, "UPDATE players SET face = ?1 WHERE uid = ?2", uid, change.face) &&
               setText(_database, "UPDATE players SET nickname = ?1 WHERE uid = ?2", uid, change.nickname) &&
               setBlob(_database, "UPDATE players SET birthday = ?1 WHERE uid = ?2", uid, change.birthday) &&
               setInteger(_database, "UPDATE players SET sex = ?1 WHERE uid = ?2", uid, change.sex) &&
               setText(_database, "UPDATE players SET city = ?1 WHERE uid = ?2", uid, change.city) &&
               setBlob(_database, "UPDATE players SET signature = ?1 WHERE uid = ?2", uid, change.signature);
    });
}

} // namespace server
