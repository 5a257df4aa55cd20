/*
 * Turns catalogue text into a map of achievement levels and answers which level a player's record
 * may collect next. Loading fills the map through addRow; the queries then only read it. getAll
 * relies on the map's key order, while count compares the entries' fields. The answers assume that
 * the levels of a pair run from 1 without gaps, since count doubles as the last level's number.
 */
#include "common/AchievementCatalogue.h"

#include "common/TextUtil.h"

#include <algorithm>
#include <utility>

namespace common {

namespace {

constexpr std::size_t kAchievementCells = 9;

// Wraps instead of overflowing for types and subtypes that no catalogue has.
std::int32_t packKey(std::int32_t high, std::int32_t shift, std::int32_t low) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << shift) + static_cast<std::uint32_t>(low));
}

// The level after one that a faulty message may have put at the top of the range.
std::int32_t levelAfter(std::int32_t level) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(level) + 1); }

} // namespace

// Type 1, subtype 2, level 3 gives 1 * 256 + 2 = 258, then 258 * 256 + 3 = 66051. Subtype and
// level must stay within 0 to 255: level 256 of subtype 2 shares its key with level 0 of subtype
// 3.
std::int32_t AchievementCatalogue::key(std::int32_t type, std::int32_t subType, std::int32_t level) {
    return packKey(packKey(type, 8, subType), 8, level);
}

void AchievementCatalogue::loadFromText(const std::string& text) {
    std::vector<std::string> lines;
    TextUtil::splitString(text, "\r\n", lines);
    if (lines.size() < 2)
        return;
    _entries.clear();
    for (std::size_t i = 1; i < lines.size(); ++i)
        addRow(lines[i]);
}

void AchievementCatalogue::addRow(const std::string& line) {
    std::vector<std::string> cells;
    TextUtil::splitString(line, "\t", cells);
    if (cells.size() < kAchievementCells)
        return;
    Achievement entry;
    entry.type = TextUtil::toInt32(cells[1]);
    entry.subType = TextUtil::toInt32(cells[2]);
    entry.level = TextUtil::toInt32(cells[3]);
    entry.text1 = cells[4];
    entry.text2 = cells[5];
    entry.target = TextUtil::toInt64(cells[6]);
    entry.rewardChips = cells[7];
    entry.rewardGold = cells[8];
    // The key is the row's own first cell, so it must equal key(type, subType, level) or the
    // lookups miss the row. A repeated key keeps the later row.
    _entries[TextUtil::toInt32(cells[0])] = entry;
}

int AchievementCatalogue::count(std::int32_t type, std::int32_t subType) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const auto& kv) {
        return kv.second.type == type && kv.second.subType == subType;
    }));
}

// A pair absent from the catalogue counts zero levels, so a record at level 0 is accomplished and
// therefore not getable.
bool AchievementCatalogue::accomplished(const UserAchievement& record) const {
    return record.getLevel == count(record.type, record.subType);
}

bool AchievementCatalogue::getOne(std::int32_t type, std::int32_t subType, std::int32_t collected,
                                  Achievement& out) const {
    // With three levels, collected 1 looks up level 2 and collected 3 stays at 3. A collected
    // value beyond the count finds nothing, and out keeps its contents.
    const bool allCollected = collected == count(type, subType);
    const std::int32_t level = allCollected ? collected : levelAfter(collected);
    const auto found = _entries.find(key(type, subType, level));
    if (found == _entries.end())
        return false;
    out = found->second;
    return true;
}

bool AchievementCatalogue::getable(const UserAchievement& record) const {
    if (accomplished(record))
        return false;
    const auto next = _entries.find(key(record.type, record.subType, levelAfter(record.getLevel)));
    // Unsigned progress against a signed target, compared by value.
    return next != _entries.end() && std::cmp_greater_equal(record.value, next->second.target);
}

bool AchievementCatalogue::anyGetable(const std::vector<UserAchievement>& records) const {
    return std::any_of(records.begin(), records.end(),
                       [this](const UserAchievement& record) { return getable(record); });
}

bool AchievementCatalogue::anyGetable(const std::vector<UserAchievement>& records, std::int32_t type) const {
    return std::any_of(records.begin(), records.end(),
                       [this, type](const UserAchievement& r) { return r.type == type && getable(r); });
}

void AchievementCatalogue::getAll(std::map<std::int32_t, Achievement>& out) const {
    // emplace keeps an existing entry, so leftovers in out would win over the catalogue's.
    out.clear();
    // Ascending keys: the first entry met for a pair is its lowest.
    for (const auto& [entryKey, entry] : _entries)
        out.emplace(packKey(entry.type, 8, entry.subType), entry);
}

} // namespace common
