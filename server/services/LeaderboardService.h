#pragma once

#include <cstdint>

namespace server {

class Client;
class Clock;
class Database;
class Router;
struct Packet;

// The seven boards, built from what is recorded: chips and likes of the players, the gifts
// handed over, and the round results that the game tables record.
class LeaderboardService {
public:
    LeaderboardService(Router& router, Database& database, const Clock& clock);

    // Inside the table's transaction: one finished round of one player; `net` is the payout
    // minus the stake.
    bool recordResult(std::int32_t uid, std::int32_t game, std::int64_t bet, std::int64_t net);
    // What the player's rounds of `game` paid out today (stakes back included).
    std::int64_t paidToday(std::int32_t uid, std::int32_t game);

private:
    void query(Client& client, const Packet& packet);

    Database& _database;
    const Clock& _clock;
};

} // namespace server
