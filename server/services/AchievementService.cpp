/*
 * Keeps a progress value and a count of collected levels for each player and achievement, and pays
 * out rewards. Progress arrives through addProgress, which turns a gain into a new total for
 * setProgress; that one stores it and queues a push to the player for after the commit. Reading a
 * list combines the catalogue with the stored rows. Collecting runs payReward in a transaction, so
 * that the raised level and the credited chips and gold are saved together.
 */
#include "server/services/AchievementService.h"

#include "common/AchievementCatalogue.h"
#include "common/ResultCodes.h"
#include "common/TextUtil.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <map>

namespace server {

AchievementService::AchievementService(Router& router, Database& database, Ledger& ledger, Sessions& sessions,
                                       const common::AchievementCatalogue& catalogue)
    : _database(database), _ledger(ledger), _sessions(sessions), _catalogue(catalogue) {
    router.on(MessageId{ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_INFO},
              [this](Client& c, const Packet& p) { info(c, p); });
    router.on(MessageId{ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_GET_REWARD},
              [this](Client& c, const Packet& p) { reward(c, p); });
}

// A player without a row for this achievement gets value 0 and level 0, so callers need no
// separate case for a first time.
UserAchievement AchievementService::load(std::int32_t uid, std::int32_t type, std::int32_t subType) {
    UserAchievement record{type, subType, 0, 0};
    auto row =
        _database.prepare("SELECT value, got_level FROM achievements WHERE uid = ?1 AND type = ?2 AND subtype = ?3");
    if (row.bind(1, uid).bind(2, type).bind(3, subType).next()) {
        record.value = static_cast<std::uint64_t>(row.integer(0));
        record.getLevel = static_cast<std::int32_t>(row.integer(1));
    }
    return record;
}

// Writes both the value and the collected level, so the record should come from a fresh load; a
// stale one would overwrite the other column with old data.
bool AchievementService::store(std::int32_t uid, const UserAchievement& record) {
    auto upsert = _database.prepare(
        "INSERT INTO achievements (uid, type, subtype, value, got_level) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (uid, type, subtype) DO UPDATE SET value = excluded.value, got_level = excluded.got_level");
    return upsert.bind(1, uid)
        .bind(2, record.type)
        .bind(3, record.subType)
        .bind(4, static_cast<std::int64_t>(record.value))
        .bind(5, record.getLevel)
        .run();
}

bool AchievementService::addProgress(std::int32_t uid, std::int32_t type, std::int32_t subType, std::int64_t delta) {
    // An unknown achievement or a gain of zero or less answers true without writing, because false
    // tells the caller that storing failed.
    if (_catalogue.count(type, subType) == 0 || delta <= 0)
        return true;
    const UserAchievement record = load(uid, type, subType);
    // The sum is a new total, not a step: a stored 40 and a delta of 5 become setProgress(45).
    return setProgress(uid, type, subType, static_cast<std::int64_t>(record.value) + delta);
}

// Replaces the stored value, even with a lower one, and keeps the collected level. It serves
// counts that can also fall.
bool AchievementService::setProgress(std::int32_t uid, std::int32_t type, std::int32_t subType, std::int64_t value) {
    if (_catalogue.count(type, subType) == 0 || value < 0)
        return true;
    UserAchievement record = load(uid, type, subType);
    record.value = static_cast<std::uint64_t>(value);
    if (!store(uid, record))
        return false;
    // The record is captured by value because the push is built after this method has returned.
    _database.afterCommit([this, uid, record] {
        msg_g2c_achievement_info_update update;
        update.set_achievemnttype(static_cast<std::uint32_t>(record.type));
        update.set_achievemntsubtype(static_cast<std::uint32_t>(record.subType));
        update.set_value(record.value);
        _sessions.send(uid, MessageId{ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO_UPDATE}, common::code::kNone,
                       &update);
    });
    return true;
}

// Any player's list may be read; only the own one can be collected.
void AchievementService::info(Client& client, const Packet& packet) {
    msg_c2g_achievement_info request;
    if (!Request::parse(client, packet, request))
        return;
    const auto uid = static_cast<std::int32_t>(request.playerid());
    std::map<std::int32_t, Achievement> firstLevels;
    _catalogue.getAll(firstLevels);
    msg_g2c_achievement_infos reply;
    reply.set_playerid(request.playerid());
    msg_achievement_info* group = nullptr;
    for (const auto& [key, entry] : firstLevels) {
        // A new group opens whenever the type changes from one entry to the next. This relies on
        // the map's order keeping entries of one type together; otherwise a type would appear in
        // several groups.
        if (!group || group->achievemnttype() != static_cast<std::uint32_t>(entry.type)) {
            group = reply.add_infos();
            group->set_achievemnttype(static_cast<std::uint32_t>(entry.type));
        }
        const UserAchievement record = load(uid, entry.type, entry.subType);
        msg_achievement_cell_info* cell = group->add_subinfos();
        cell->set_achievemntsubtype(static_cast<std::uint32_t>(entry.subType));
        cell->set_getlevel(static_cast<std::uint32_t>(record.getLevel));
        cell->set_value(record.value);
    }
    client.send(MessageId{ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO}, common::code::kNone, &reply);
}

// Must run inside a transaction: a later step can fail after the level was stored, and only a
// rollback undoes that. It also raises the level in the caller's record, even when it then returns
// false.
bool AchievementService::payReward(std::int32_t uid, UserAchievement& record) {
    Achievement next;
    // The number of collected levels is also the key of the next one: with 2 collected, entry 2 is
    // read and the record moves on to 3. The lookup must therefore come before the increment.
    if (!_catalogue.getable(record) || !_catalogue.getOne(record.type, record.subType, record.getLevel, next))
        return false;
    ++record.getLevel;
    const std::int64_t chips = common::TextUtil::toInt64(next.rewardChips);
    const std::int64_t gold = common::TextUtil::toInt64(next.rewardGold);
    // Amounts of zero or less skip the ledger, so a reward may consist of chips alone, gold alone
    // or neither.
    return store(uid, record) && (chips <= 0 || _ledger.addChips(uid, chips)) &&
           (gold <= 0 || _ledger.addGold(uid, gold));
}

void AchievementService::reward(Client& client, const Packet& packet) {
    msg_c2g_achievement_getreward request;
    if (!Request::parse(client, packet, request))
        return;
    const auto type = static_cast<std::int32_t>(request.achievemnttype());
    const auto subType = static_cast<std::int32_t>(request.achievemntsubtype());
    UserAchievement record = load(client.uid(), type, subType);
    // The catalogue is asked first, so an unknown achievement opens no transaction.
    const bool paid =
        _catalogue.count(type, subType) > 0 && _database.transaction([&] { return payReward(client.uid(), record); });
    if (!paid) {
        Request::refuse(client, packet, "target not reached");
        // A failed payReward may already have raised the level in memory, so the record is read
        // again to report the level that is really stored.
        record = load(client.uid(), type, subType);
    }
    msg_g2c_achievement_getreward reply;
    reply.set_achievemnttype(request.achievemnttype());
    reply.set_achievemntsubtype(request.achievemntsubtype());
    reply.set_getlevel(static_cast<std::uint32_t>(record.getLevel));
    client.send(MessageId{ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD},
                paid ? common::code::kNone : common::code::kRequestRefused, &reply);
}

} // namespace server
