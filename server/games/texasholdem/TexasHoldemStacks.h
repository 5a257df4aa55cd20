#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace server {

class Database;
class Ledger;

// The chips each player has on a Hold'em table, kept in the database beside the balances: a
// buy-in moves chips from the balance into a stack and leaving moves them back, each in one
// transaction, and every hand rewrites the stacks of its players when it settles. A stack that
// outlives its table (the server stopped in the middle) goes back to its owner's balance.
class TexasHoldemStacks {
public:
    explicit TexasHoldemStacks(Database& database);

    // Inside the caller's transaction.
    bool set(std::int32_t uid, std::int64_t chips);
    bool remove(std::int32_t uid);
    std::vector<std::pair<std::int32_t, std::int64_t>> all();

    // Every stored stack back to its owner's balance, in one transaction of its own.
    bool refundAll(Ledger& ledger);

private:
    Database& _database;
};

} // namespace server
