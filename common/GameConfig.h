#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace common {

// The deployment settings of "Config.txt" and the game rules both programs share: the room table,
// levels, VIP steps, prices, free-chips capacities and fortune levels. The tables are constants,
// so the rules need no loaded instance.
class GameConfig {
public:
    struct _RoomConfig {
        std::int32_t game;
        std::int32_t subType;
        std::int32_t level;
        std::int64_t minBet;
        std::int64_t maxBet;
        std::int64_t maxPlayer;
    };

    struct _ChipsCapacity {
        std::int32_t level;
        std::int32_t capacity;
        std::int32_t nextCapacity;
        std::int32_t needGold;
    };

    // One "key value" per line; any run of space, '=', tab, ',' or ';' separates the two.
    void loadFromText(const std::string& text);
    const std::string& val(const std::string& key) const;

    static std::int64_t levelUpExp(std::int32_t level);
    static float expPercentage(std::int32_t level, std::int64_t exp);

    static std::int64_t vipFreeChipsPerHour(std::int32_t vipLevel);
    static std::int32_t maxVIPLevel();
    static std::int32_t vipLevelUpExp(std::int32_t vipLevel);
    static float vipPercentage(std::int32_t vipLevel, std::int32_t vipExp);

    static std::int32_t itemPrice(std::int32_t item);

    static std::int64_t roomMinBet(std::int32_t game, std::int32_t subType, std::int32_t level);
    static std::int64_t roomMaxBet(std::int32_t game, std::int32_t subType, std::int32_t level);
    // What a player must hold to sit down: the smallest or the largest bet, as the game's group says.
    static std::int64_t roomEntryStake(std::int32_t game, std::int32_t subType, std::int32_t level);
    static std::int64_t roomMaxPlayer(std::int32_t game);

    // Outputs stay untouched when no step has that capacity.
    static bool getUpgradeCapacityInfo(std::int32_t capacity, std::int32_t& level, std::int32_t& nextCapacity,
                                       std::int32_t& needGold);
    static std::int32_t getUpgradeCapacityNeedGold(std::int32_t capacity);

    static std::int64_t fortune(std::int64_t chips, std::int32_t gold);
    static std::int32_t fortuneLevel(std::int64_t chips, std::int32_t gold);

private:
    static const _RoomConfig* findRoom(std::int32_t game, std::int32_t subType, std::int32_t level);
    static const _ChipsCapacity* findCapacity(std::int32_t capacity);

    std::unordered_map<std::string, std::string> _settings;
};

} // namespace common
