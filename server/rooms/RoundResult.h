#pragma once

#include <cstdint>
#include <vector>

namespace server {

// A finished round of one table, as TableServices::settleRound books it. Players only: a bot has
// no account, so its chips stay with the table.
struct RoundResult {
    struct Progress {
        std::int32_t type = 0;
        std::int32_t subType = 0;
        std::int64_t delta = 1;
    };
    struct Player {
        std::int32_t uid = 0;
        // Taken from the balance now; 0 when the table took it as the bet was placed.
        std::int64_t stake = 0;
        // What the player bet this round, as the leaderboard records it beside the net result.
        std::int64_t bet = 0;
        // Paid back to the balance, stake included when it is returned.
        std::int64_t payout = 0;
        std::int64_t experience = 0;
        std::vector<Progress> achievements;
    };

    std::int32_t game = 0;
    std::vector<Player> players;
};

} // namespace server
