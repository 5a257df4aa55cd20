#pragma once

#include "core/Singleton.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// Deployment settings from "Config.txt" and the game rules built into the client. The server
// decides every outcome; these numbers label screens and pre-check requests.
class Config : public Singleton<Config> {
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

    void load();
    // One "key value" per line; any run of space, '=', tab, ',' or ';' separates the two.
    void loadFromText(const std::string& text);
    const std::string& val(const std::string& key) const;

    std::int64_t levelUpExp(std::int32_t level) const;
    float expPercentage(std::int32_t level, std::int64_t exp) const;

    std::int64_t vipFreeChipsPerHour(std::int32_t vipLevel) const;
    std::int32_t maxVIPLevel() const;
    std::int32_t vipLevelUpExp(std::int32_t vipLevel) const;
    float vipPercentage(std::int32_t vipLevel, std::int32_t vipExp) const;

    std::int32_t itemPrice(std::int32_t item) const;

    std::int64_t roomMinBet(std::int32_t game, std::int32_t subType, std::int32_t level) const;
    std::int64_t roomMaxBet(std::int32_t game, std::int32_t subType, std::int32_t level) const;
    std::int64_t roomMaxPlayer(std::int32_t game) const;

    // Outputs stay untouched when no step has that capacity.
    bool getUpgradeCapacityInfo(std::int32_t capacity, std::int32_t& level, std::int32_t& nextCapacity,
                                std::int32_t& needGold) const;
    std::int32_t getUpgradeCapacityNeedGold(std::int32_t capacity) const;

    std::int64_t fortune(std::int64_t chips, std::int32_t gold) const;
    std::int32_t fortuneLevel(std::int64_t chips, std::int32_t gold) const;

private:
    static const _RoomConfig* findRoom(std::int32_t game, std::int32_t subType, std::int32_t level);
    static const _ChipsCapacity* findCapacity(std::int32_t capacity);

    std::unordered_map<std::string, std::string> _settings;
};
