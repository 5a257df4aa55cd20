/*
 * Changes a player's balances and experience by reading the current value, computing the new one
 * here and writing it back, so the caller's transaction must enclose the whole call. Chips, gold
 * and likes share `add`, which checks the range; experience and VIP experience have their own
 * methods because one gain can move the level too. A successful write queues an announcement
 * through the database's `afterCommit`, and that reads the value afresh before sending it to the
 * player.
 */
#include "server/data/Ledger.h"

#include "common/GameConfig.h"
#include "common/ResultCodes.h"
#include "server/data/Database.h"
#include "server/net/MessageId.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <algorithm>
#include <limits>

namespace server {

namespace {

// Far below the 64-bit limit, so no sum of two balances can overflow.
constexpr std::int64_t kMaxChips = std::int64_t{1} << 60;
// Same limit as the CHECK on gold and likes in the players table, so `add` refuses before the
// statement can fail.
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// Anything not listed reads `exp`, which is how `exps` gets there; a new attribute needs its own
// case.
const char* selectFor(int attribute) {
    switch (attribute) {
    case chip: return "SELECT chips FROM players WHERE uid = ?1";
    case gold: return "SELECT gold FROM players WHERE uid = ?1";
    case like: return "SELECT likes FROM players WHERE uid = ?1";
    case viplevels: return "SELECT vip_level FROM players WHERE uid = ?1";
    case vipexps: return "SELECT vip_exp FROM players WHERE uid = ?1";
    case level: return "SELECT level FROM players WHERE uid = ?1";
    default: return "SELECT exp FROM players WHERE uid = ?1";
    }
}

const char* updateFor(int attribute) {
    switch (attribute) {
    case chip: return "UPDATE players SET chips = ?1 WHERE uid = ?2";
    case gold: return "UPDATE players SET gold = ?1 WHERE uid = ?2";
    default: return "UPDATE players SET likes = ?1 WHERE uid = ?2";
    }
}

} // namespace

Ledger::Ledger(Database& database, Sessions& sessions) : _database(database), _sessions(sessions) {}

bool Ledger::addChips(std::int32_t uid, std::int64_t delta) { return add(uid, chip, delta, kMaxChips); }

// The `::` picks the schema's attribute, since the member function `gold` hides it here.
bool Ledger::addGold(std::int32_t uid, std::int64_t delta) { return add(uid, ::gold, delta, kMaxInt32); }

bool Ledger::addLike(std::int32_t uid) { return add(uid, like, 1, kMaxInt32); }

std::optional<std::int64_t> Ledger::chips(std::int32_t uid) { return read(uid, chip); }

std::optional<std::int64_t> Ledger::gold(std::int32_t uid) { return read(uid, ::gold); }

std::optional<std::int64_t> Ledger::level(std::int32_t uid) { return read(uid, ::level); }

std::optional<std::int64_t> Ledger::experience(std::int32_t uid) { return read(uid, exps); }

std::optional<std::int64_t> Ledger::read(std::int32_t uid, int attribute) {
    auto row = _database.prepare(selectFor(attribute));
    if (!row.bind(1, uid).next())
        return std::nullopt;
    return row.integer(0);
}

bool Ledger::add(std::int32_t uid, int attribute, std::int64_t delta, std::int64_t maximum) {
    const std::optional<std::int64_t> current = read(uid, attribute);
    std::int64_t updated = 0;
    // A balance of 100 with a delta of -150 gives -50 and is refused with nothing written. No
    // statement has failed then, so the caller's body must itself return false to undo its other
    // changes.
    if (!current || __builtin_add_overflow(*current, delta, &updated) || updated < 0 || updated > maximum)
        return false;
    if (!_database.prepare(updateFor(attribute)).bind(1, updated).bind(2, uid).run())
        return false;
    announceAfterCommit(uid, attribute);
    return true;
}

bool Ledger::addExperience(std::int32_t uid, std::int64_t amount) {
    const std::optional<std::int64_t> currentLevel = read(uid, ::level);
    const std::optional<std::int64_t> currentExperience = read(uid, exps);
    if (amount < 0 || !currentLevel || !currentExperience)
        return false;
    std::int32_t playerLevel = static_cast<std::int32_t>(*currentLevel);
    std::int64_t experience = *currentExperience + std::min(amount, kMaxInt32);
    // One gain may pass several levels, each with its own threshold: if level 3 took 100 and level
    // 4 took 150, 260 points at level 3 would end at level 5 with 10 left.
    while (experience >= common::GameConfig::levelUpExp(playerLevel) && playerLevel < kMaxInt32) {
        experience -= common::GameConfig::levelUpExp(playerLevel);
        ++playerLevel;
    }
    auto update = _database.prepare("UPDATE players SET level = ?1, exp = ?2 WHERE uid = ?3");
    if (!update.bind(1, playerLevel).bind(2, experience).bind(3, uid).run())
        return false;
    announceAfterCommit(uid, exps);
    if (playerLevel != *currentLevel)
        announceAfterCommit(uid, ::level);
    return true;
}

bool Ledger::addVipExperience(std::int32_t uid, std::int64_t amount) {
    const std::optional<std::int64_t> currentLevel = read(uid, viplevels);
    const std::optional<std::int64_t> currentExperience = read(uid, vipexps);
    if (amount < 0 || !currentLevel || !currentExperience)
        return false;
    std::int32_t vipLevel = static_cast<std::int32_t>(*currentLevel);
    std::int64_t experience = *currentExperience + std::min(amount, kMaxInt32);
    // The level is tested first, so no threshold is asked for at the top level; experience goes on
    // gathering there, up to the cap below.
    while (vipLevel < common::GameConfig::maxVIPLevel() && experience >= common::GameConfig::vipLevelUpExp(vipLevel)) {
        experience -= common::GameConfig::vipLevelUpExp(vipLevel);
        ++vipLevel;
    }
    experience = std::min(experience, kMaxInt32);
    auto update = _database.prepare("UPDATE players SET vip_level = ?1, vip_exp = ?2 WHERE uid = ?3");
    if (!update.bind(1, vipLevel).bind(2, experience).bind(3, uid).run())
        return false;
    announceAfterCommit(uid, viplevels);
    announceAfterCommit(uid, vipexps);
    return true;
}

void Ledger::announceAfterCommit(std::int32_t uid, int attribute) {
    // `this` is captured, so the ledger must outlive the actions still queued.
    _database.afterCommit([this, uid, attribute] { announce(uid, attribute); });
}

void Ledger::announce(std::int32_t uid, int attribute) {
    if (!_sessions.isOnline(uid))
        return;
    // Read when the action runs, not when it was queued: a balance of 100 changed by +50 and -20
    // in one transaction, with no other change, is sent twice, as 130 both times.
    const std::optional<std::int64_t> value = read(uid, attribute);
    if (!value)
        return;
    msg_g2c_attr_update update;
    update.set_playerid(static_cast<std::uint32_t>(uid));
    update.set_attr(static_cast<e_attr>(attribute));
    update.set_value(*value);
    _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE}, common::code::kNone, &update);
}

} // namespace server
