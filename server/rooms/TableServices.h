#pragma once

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
};

} // namespace server
