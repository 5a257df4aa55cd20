#pragma once

#include <cstdint>

namespace server {

class Database;
class Ledger;

// The stakes on the baccarat tables, kept in the database from the moment a bet is taken until
// its round is settled, so that a server stopped or killed in the middle of a round gives every
// stake back when it starts again. One row per player and area: a player sits at one table.
class BaccaratStakes {
public:
    explicit BaccaratStakes(Database& database) : _database(database) {}

    // Makes the table of stakes where it is missing; false when the database refuses.
    bool open();
    // Gives every stake left by an earlier run back to its player and forgets it, in one
    // transaction. Runs before any table takes a bet.
    static bool refundLeftovers(Database& database, Ledger& ledger);

    // These run inside the caller's transaction.
    bool add(std::int32_t uid, std::int32_t room, std::int32_t area, std::int64_t amount);
    bool remove(std::int32_t uid, std::int32_t area);
    // The stake on `from` joins the one on `to`, or becomes it.
    bool move(std::int32_t uid, std::int32_t from, std::int32_t to);
    bool removeAll(std::int32_t uid);

private:
    Database& _database;
};

} // namespace server
