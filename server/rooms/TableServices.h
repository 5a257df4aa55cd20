#pragma once

#include "server/rooms/RoundResult.h"

#include <functional>

namespace server {

class AchievementService;
class Clock;
class Database;
class LeaderboardService;
class Ledger;

// What a game table may use besides its room: the database for its transactions, the ledger for
// bets and payouts, achievement progress and the results behind the leaderboards.
struct TableServices {
    Database& database;
    Ledger& ledger;
    AchievementService& achievements;
    LeaderboardService& leaderboard;
    const Clock& clock;

    // Books every player's stake, payout, experience, achievement progress and leaderboard result,
    // and whatever `alongside` changes (a jackpot, the table's own rows), in one transaction: all
    // of it or, when any part fails, none. The attribute updates and progress pushes go out once it
    // has committed; a table sends its own result messages after this returns true.
    bool settleRound(const RoundResult& round, const std::function<bool()>& alongside = nullptr);

private:
    bool settlePlayer(std::int32_t game, const RoundResult::Player& player);
};

} // namespace server
