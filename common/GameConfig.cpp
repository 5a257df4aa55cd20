/*
 * Answers rule questions from constant tables and formulas, and keeps the loaded settings as plain
 * strings. Room and capacity queries search their tables by value, while VIP steps and item prices
 * go through lookup, which turns an index out of range into 0. Only loadFromText and val touch the
 * instance's map. Unknown input yields a marker value such as 0, -1, false or an empty string,
 * which callers must tell from a real answer.
 */
#include "common/GameConfig.h"

#include "common/GameGroups.h"
#include "common/TextUtil.h"

#include <array>
#include <limits>
#include <vector>

namespace common {

namespace {

// Columns are game, subtype, level, smallest bet, largest bet and seats. The rows of one game must
// agree on the seats, because roomMaxPlayer takes them from the first row it meets.
constexpr std::array<GameConfig::_RoomConfig, 24> kRooms = {{
    {1, 1, 1, 1, 100, 5},
    {1, 1, 2, 50, 5000, 5},
    {1, 1, 3, 1000, 100000, 5},
    {1, 1, 4, 50000, 5000000, 5},
    {1, 1, 5, 1000000, 100000000, 5},
    {1, 1, 6, 50000000, 5000000000, 5},
    {2, 1, 1, 200, 2000, 6},
    {2, 1, 2, 2000, 20000, 6},
    {2, 1, 3, 20000, 200000, 6},
    {2, 1, 4, 200000, 2000000, 6},
    {3, 1, 1, 100, 10000, 5},
    {3, 1, 2, 5000, 500000, 5},
    {3, 1, 3, 100000, 10000000, 5},
    {3, 1, 4, 5000000, 500000000, 5},
    {3, 1, 5, 100000000, 10000000000, 5},
    {4, 1, 1, 200, 2000, 6},
    {4, 1, 2, 2000, 20000, 6},
    {4, 1, 3, 20000, 200000, 6},
    {4, 1, 4, 200000, 2000000, 6},
    {5, 1, 1, 10, 500, 6},
    {5, 1, 2, 100, 5000, 6},
    {5, 1, 3, 1000, 50000, 6},
    {5, 1, 4, 10000, 500000, 6},
    {5, 1, 5, 100000, 5000000, 6},
}};

// Columns are level, capacity, next capacity and gold needed. Each next capacity must be the
// capacity of the following row, or an upgraded player has no step any more. The last row points
// to itself and costs 0.
constexpr std::array<GameConfig::_ChipsCapacity, 13> kCapacities = {{
    {1, 888, 1888, 60},
    {2, 1888, 3888, 60},
    {3, 3888, 8888, 120},
    {4, 8888, 18888, 120},
    {5, 18888, 38888, 300},
    {6, 38888, 88888, 300},
    {7, 88888, 188888, 1280},
    {8, 188888, 388888, 1280},
    {9, 388888, 888888, 3280},
    {10, 888888, 1888888, 3280},
    {11, 1888888, 3888888, 6480},
    {12, 3888888, 8888888, 6480},
    {13, 8888888, 8888888, 0},
}};

// Index v - 1 holds VIP level v.
constexpr std::array<std::int64_t, 10> kVipFreeChipsPerHour = {50, 160, 210, 370, 580, 950, 1530, 2480, 4010, 6490};
// Index v holds the experience that leaves VIP level v.
constexpr std::array<std::int32_t, 10> kVipLevelUpExp = {100,   500,   1000,   2500,   5000,
                                                         15000, 50000, 150000, 500000, 1500000};
// Index n - 1 holds shop item n.
constexpr std::array<std::int32_t, 6> kItemPrices = {30, 128, 648, 3280, 6480, 19980};
// Index n holds the fortune from which level n begins.
constexpr std::array<std::int64_t, 13> kFortuneThresholds = {0,          1,           500000,     1000000,   3000000,
                                                             10000000,   50000000,    100000000,  500000000, 1000000000,
                                                             5000000000, 10000000000, 50000000000};

// Must match the tables above: free chips end at level 10, and the experience steps end at level
// 9, the last that can be left.
constexpr std::int32_t kMaxVipLevel = 10;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Reads the table with its first entry numbered first; outside it the result is 0. The subtraction
// is done in 64 bits so that the lowest 32-bit index cannot overflow.
template <class Table>
auto lookup(const Table& table, std::int32_t index, std::int32_t first) {
    const std::int64_t at = std::int64_t{index} - first;
    const bool inside = at >= 0 && at < static_cast<std::int64_t>(table.size());
    return inside ? table[static_cast<std::size_t>(at)] : typename Table::value_type{0};
}

} // namespace

void GameConfig::loadFromText(const std::string& text) {
    // Cleared before parsing, so even an empty text drops the old settings. For a repeated key the
    // last line wins, and tokens after the second are ignored.
    _settings.clear();
    std::vector<std::string> lines;
    TextUtil::splitString(text, "\r\n", lines);
    for (const std::string& line : lines) {
        std::vector<std::string> tokens;
        TextUtil::splitString(line, " =\t,;", tokens);
        if (tokens.size() >= 2)
            _settings[tokens[0]] = tokens[1];
    }
}

// An unknown key gives a reference to a shared empty string. A reference to a found value lasts
// only until the next loadFromText clears the map.
const std::string& GameConfig::val(const std::string& key) const {
    static const std::string empty;
    const auto found = _settings.find(key);
    return found == _settings.end() ? empty : found->second;
}

std::int64_t GameConfig::levelUpExp(std::int32_t level) {
    if (level < 2)
        return 50;
    // Exact in 128 bits; a level from a faulty message saturates instead of overflowing.
    const __int128 n = level - 1;
    // Both divisions are exact: n(n + 1) is even and (n - 1)n(n + 1) is a multiple of 3. Level 2
    // gives 50 + 61 = 111, level 3 gives 50 + 183 + 10 = 243.
    const __int128 exp = 50 + 61 * n * (n + 1) / 2 + 5 * (n - 1) * n * (n + 1) / 3;
    return exp > kInt64Max ? kInt64Max : static_cast<std::int64_t>(exp);
}

// Has a floor of 5 but no ceiling: exp 0 gives 5, and twice the needed experience gives 200. The
// divisor is at least 50.
float GameConfig::expPercentage(std::int32_t level, std::int64_t exp) {
    const float percent = static_cast<float>(exp) * 100 / static_cast<float>(levelUpExp(level));
    return percent < 5 ? 5 : percent;
}

std::int64_t GameConfig::vipFreeChipsPerHour(std::int32_t vipLevel) {
    return lookup(kVipFreeChipsPerHour, vipLevel, 1);
}

std::int32_t GameConfig::maxVIPLevel() { return kMaxVipLevel; }

std::int32_t GameConfig::vipLevelUpExp(std::int32_t vipLevel) { return lookup(kVipLevelUpExp, vipLevel, 0); }

// Level 1 with 250 of 500 experience gives 50. Unlike expPercentage there is no floor, and a
// negative level also shows full.
float GameConfig::vipPercentage(std::int32_t vipLevel, std::int32_t vipExp) {
    const std::int32_t threshold = vipLevelUpExp(vipLevel);
    // No threshold above the top level: the bar shows full.
    if (threshold == 0)
        return 100;
    return static_cast<float>(vipExp) * 100 / static_cast<float>(threshold);
}

std::int32_t GameConfig::itemPrice(std::int32_t item) { return lookup(kItemPrices, item, 1); }

// The result points into the constant table, so it stays valid; null means no such room.
const GameConfig::_RoomConfig* GameConfig::findRoom(std::int32_t game, std::int32_t subType, std::int32_t level) {
    for (const _RoomConfig& room : kRooms) {
        if (room.game == game && room.subType == subType && room.level == level)
            return &room;
    }
    return nullptr;
}

std::int64_t GameConfig::roomMinBet(std::int32_t game, std::int32_t subType, std::int32_t level) {
    const _RoomConfig* room = findRoom(game, subType, level);
    return room ? room->minBet : 0;
}

std::int64_t GameConfig::roomMaxBet(std::int32_t game, std::int32_t subType, std::int32_t level) {
    const _RoomConfig* room = findRoom(game, subType, level);
    return room ? room->maxBet : 0;
}

// Level 1 of game 5 asks for 500, its largest bet, while level 1 of game 1 asks for 1, its
// smallest. An unknown game or room gives 0.
std::int64_t GameConfig::roomEntryStake(std::int32_t game, std::int32_t subType, std::int32_t level) {
    const GameGroup* group = GameGroups::ofGame(game);
    const bool largest = group && group->entry == EntryStake::LargestBet;
    return largest ? roomMaxBet(game, subType, level) : roomMinBet(game, subType, level);
}

std::int64_t GameConfig::roomMaxPlayer(std::int32_t game) {
    for (const _RoomConfig& room : kRooms) {
        if (room.game == game)
            return room.maxPlayer;
    }
    return 0;
}

const GameConfig::_ChipsCapacity* GameConfig::findCapacity(std::int32_t capacity) {
    for (const _ChipsCapacity& step : kCapacities) {
        if (step.capacity == capacity)
            return &step;
    }
    return nullptr;
}

bool GameConfig::getUpgradeCapacityInfo(std::int32_t capacity, std::int32_t& level, std::int32_t& nextCapacity,
                                        std::int32_t& needGold) {
    const _ChipsCapacity* step = findCapacity(capacity);
    if (!step)
        return false;
    level = step->level;
    nextCapacity = step->nextCapacity;
    needGold = step->needGold;
    return true;
}

// -1 marks an unknown capacity, whereas 0 is the real answer for the top step.
std::int32_t GameConfig::getUpgradeCapacityNeedGold(std::int32_t capacity) {
    const _ChipsCapacity* step = findCapacity(capacity);
    return step ? step->needGold : -1;
}

std::int64_t GameConfig::fortune(std::int64_t chips, std::int32_t gold) {
    std::int64_t sum = 0;
    // Each gold counts as 1000 chips, multiplied in 64 bits. The sum can overflow only when both
    // parts have the same sign, so the sign of chips tells which end of the range to saturate to.
    if (__builtin_add_overflow(chips, std::int64_t{gold} * 1000, &sum))
        return chips > 0 ? kInt64Max : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Counts the thresholds reached, starting from -1: 400000 chips and 100 gold make 500000, which is
// level 2. The thresholds must ascend, as the loop stops at the first one above the wealth.
// Negative wealth stays at -1.
std::int32_t GameConfig::fortuneLevel(std::int64_t chips, std::int32_t gold) {
    const std::int64_t wealth = fortune(chips, gold);
    std::int32_t level = -1;
    for (const std::int64_t threshold : kFortuneThresholds) {
        if (threshold > wealth)
            break;
        ++level;
    }
    return level;
}

} // namespace common
