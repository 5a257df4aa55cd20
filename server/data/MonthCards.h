#pragma once

#include <cstdint>
#include <optional>

namespace server {

class Clock;
class Database;

// Month cards: the local days on which a card pays its daily reward, first and last included.
class MonthCards {
public:
    struct Card {
        std::int64_t firstDay = 0;
        std::int64_t lastDay = 0;

        bool covers(std::int64_t day) const { return firstDay <= day && day <= lastDay; }
    };

    MonthCards(Database& database, const Clock& clock);

    std::optional<Card> find(std::int32_t uid);
    // Inside a transaction: a running card runs `days` longer, otherwise a new one starts today.
    bool extend(std::int32_t uid, std::int32_t days);

private:
    Database& _database;
    const Clock& _clock;
};

} // namespace server
