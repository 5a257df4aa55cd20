#include "server/rooms/TableServices.h"

#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/rooms/TableContext.h"
#include "server/services/AchievementService.h"
#include "server/services/LeaderboardService.h"

namespace server {

bool TableServices::settleRound(const RoundResult& round, const std::function<bool()>& alongside) {
    return database.transaction([&] {
        for (const RoundResult::Player& player : round.players) {
            if (!settlePlayer(round.game, player))
                return false;
        }
        return !alongside || alongside();
    });
}

bool TableServices::settlePlayer(std::int32_t game, const RoundResult::Player& player) {
    // A bot in the round is the table's mistake; booking nothing keeps bots out of every table.
    if (TableContext::isBot(player.uid))
        return false;
    // One change by the net amount: a payout may cover a stake larger than the balance was.
    const std::int64_t change = player.payout - player.stake;
    if (change != 0 && !ledger.addChips(player.uid, change))
        return false;
    if (player.experience > 0 && !ledger.addExperience(player.uid, player.experience))
        return false;
    for (const RoundResult::Progress& progress : player.achievements) {
        if (!achievements.addProgress(player.uid, progress.type, progress.subType, progress.delta))
            return false;
    }
    return leaderboard.recordResult(player.uid, game, player.bet, player.payout - player.bet);
}

} // namespace server
