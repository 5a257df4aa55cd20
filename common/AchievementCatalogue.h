#pragma once

#include "common/Achievement.h"
#include "common/UserAchievement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace common {

// The achievement catalogue, from the tab-separated "Achievements.txt" (header row first),
// keyed by type * 65536 + subtype * 256 + level.
class AchievementCatalogue {
public:
    static std::int32_t key(std::int32_t type, std::int32_t subType, std::int32_t level);

    // A text without any row after the header keeps the catalogue as it was.
    void loadFromText(const std::string& text);

    // The number of levels of that achievement.
    int count(std::int32_t type, std::int32_t subType) const;
    bool accomplished(const UserAchievement& record) const;
    // The next level to collect, or the last level once all are collected.
    bool getOne(std::int32_t type, std::int32_t subType, std::int32_t collected, Achievement& out) const;
    // The next level exists and its target is reached.
    bool getable(const UserAchievement& record) const;
    bool anyGetable(const std::vector<UserAchievement>& records) const;
    bool anyGetable(const std::vector<UserAchievement>& records, std::int32_t type) const;
    // The lowest level of every achievement, keyed by type * 256 + subtype.
    void getAll(std::map<std::int32_t, Achievement>& out) const;

private:
    void addRow(const std::string& line);

    std::map<std::int32_t, Achievement> _entries;
};

} // namespace common
