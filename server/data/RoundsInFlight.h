#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace server {

class Database;
class Ledger;

// The rounds a table has taken a stake for and not yet settled, one per game and player, on disk
// beside the balances. A table stores its round in the transaction that takes the stake and ends
// it in the one that settles it, so a server killed in between leaves exactly the rounds whose
// stake was taken; the next start finishes each by its game's own rule, or refunds its stake.
//
// A game adopts it in three steps: `store` in the stake's transaction, with whatever the game
// needs to settle the round later in `state`; `end` inside TableServices::settleRound's
// transaction (its `alongside`) and in any other that returns the stake; and, when refunding is
// not enough, a Finisher for its game number in the server's start-up.
class RoundsInFlight {
public:
    struct Round {
        std::int32_t game = 0;
        std::int32_t uid = 0;
        // The room level the round was played at.
        std::int32_t level = 0;
        std::int64_t stake = 0;
        // The game's own record of the round (the dealt cards); opaque bytes to this class.
        std::string state;
    };
    // Settles one round left behind in a transaction of its own that also ends it; false when that
    // did not commit.
    using Finisher = std::function<bool(const Round&)>;

    explicit RoundsInFlight(Database& database) : _database(database) {}

    // At start: makes the store when it is missing, then hands every round left to its game's
    // finisher or refunds its stake, each round in one transaction. False when any of it failed;
    // the rounds not finished stay for the next start.
    static bool finishLeftovers(Database& database, Ledger& ledger, const std::map<std::int32_t, Finisher>& finishers);

    // These run inside the caller's transaction; a player has at most one round per game.
    bool store(const Round& round);
    bool end(std::int32_t game, std::int32_t uid);

    std::vector<Round> all();

private:
    static bool create(Database& database);

    Database& _database;
};

} // namespace server
