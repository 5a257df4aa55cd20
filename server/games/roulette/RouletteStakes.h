#pragma once

#include <cstdint>
#include <vector>

namespace server {

class Database;
class Ledger;

// The stakes of the roulette rounds in play, on disk beside the balances they were taken from.
// A stake is written in the transaction that takes its chips and erased in the one that settles
// or returns it, so a server that stops in the middle of a round leaves exactly the stakes that
// were acknowledged and not yet settled; the next start gives them back.
class RouletteStakes {
public:
    struct Row {
        std::int32_t uid = 0;
        std::int64_t mask = 0;
        std::int64_t amount = 0;
    };

    explicit RouletteStakes(Database& database) : _database(database) {}

    // At start: makes the store when it is missing and refunds what a stopped server left, in one
    // transaction. False when either failed; the stakes then stay for the next start.
    static bool refundUnsettled(Database& database, Ledger& ledger);

    // These run inside the caller's transaction. A stake on a place already bet adds to it.
    bool add(std::int32_t uid, std::int64_t mask, std::int64_t amount);
    bool remove(std::int32_t uid, std::int64_t mask);
    bool move(std::int32_t uid, std::int64_t from, std::int64_t to);
    bool removeAll(std::int32_t uid);

    std::vector<Row> all();

private:
    static bool create(Database& database);

    Database& _database;
};

} // namespace server
