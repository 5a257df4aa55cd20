/*
 * Keeps one round's bets in memory as a map from player to stakes by mask, and finds the winning
 * ones for a number. Each check method leaves the round untouched and names the first rule broken;
 * the matching action trusts that its check has passed. The listing methods all read through
 * stakesOf(), so totals, stakes and wins come from the same bookkeeping.
 */
#include "server/games/roulette/RouletteRound.h"

#include "server/games/roulette/RoulettePayTable.h"

namespace server {

RouletteRound::Refusal RouletteRound::checkPlace(std::int32_t uid, std::int64_t mask, std::int64_t amount,
                                                 std::int64_t balance) const {
    if (RoulettePayTable::kindOf(mask) == RoulettePayTable::Bet::None)
        return Refusal::NotABet;
    // The second test still refuses zero and negative amounts when the minimum itself is not
    // positive.
    if (amount < _minimum || amount <= 0)
        return Refusal::BadAmount;
    // Compared without adding, so that no amount can overflow past the limit.
    if (amount > _limit - total(uid))
        return Refusal::OverLimit;
    if (amount > balance)
        return Refusal::OverBalance;
    return Refusal::None;
}

// Repeated bets on a mask add up: 20 and then 30 leave 50. The seat is kept with the bets, so it
// can be read later without asking the table.
void RouletteRound::place(std::int32_t uid, std::int32_t seat, std::int64_t mask, std::int64_t amount) {
    Player& player = _bets[uid];
    player.seat = seat;
    player.stakes[mask] += amount;
}

RouletteRound::Refusal RouletteRound::checkMove(std::int32_t uid, std::int64_t from, std::int64_t to) const {
    if (stakeOn(uid, from) == 0)
        return Refusal::NoSuchBet;
    if (RoulettePayTable::kindOf(to) == RoulettePayTable::Bet::None)
        return Refusal::NotABet;
    return Refusal::None;
}

void RouletteRound::move(std::int32_t uid, std::int64_t from, std::int64_t to) {
    if (from == to)
        return;
    // at() throws when the player or the stake is missing, so checkMove() has to pass first.
    auto& stakes = _bets.at(uid).stakes;
    const std::int64_t amount = stakes.at(from);
    stakes.erase(from);
    stakes[to] += amount;
}

RouletteRound::Refusal RouletteRound::checkTakeBack(std::int32_t uid, std::int64_t mask) const {
    return stakeOn(uid, mask) == 0 ? Refusal::NoSuchBet : Refusal::None;
}

void RouletteRound::takeBack(std::int32_t uid, std::int64_t mask) {
    const auto player = _bets.find(uid);
    if (player == _bets.end())
        return;
    player->second.stakes.erase(mask);
    // A player without stakes is dropped, so that empty() tells whether any bet is left.
    if (player->second.stakes.empty())
        _bets.erase(player);
}

// 0 means no stake, which is unambiguous because checkPlace() lets only positive amounts in.
std::int64_t RouletteRound::stakeOn(std::int32_t uid, std::int64_t mask) const {
    const auto player = _bets.find(uid);
    if (player == _bets.end())
        return 0;
    const auto stake = player->second.stakes.find(mask);
    return stake == player->second.stakes.end() ? 0 : stake->second;
}

std::int64_t RouletteRound::total(std::int32_t uid) const {
    std::int64_t sum = 0;
    for (const Stake& stake : stakesOf(uid))
        sum += stake.amount;
    return sum;
}

std::vector<RouletteRound::Stake> RouletteRound::stakesOf(std::int32_t uid) const {
    std::vector<Stake> found;
    // find() rather than [], which would add an entry for a player who never bet.
    const auto player = _bets.find(uid);
    if (player == _bets.end())
        return found;
    for (const auto& [mask, amount] : player->second.stakes)
        found.push_back({uid, player->second.seat, mask, amount});
    return found;
}

std::vector<RouletteRound::Stake> RouletteRound::stakes() const {
    std::vector<Stake> all;
    for (const auto& [uid, player] : _bets) {
        const std::vector<Stake> own = stakesOf(uid);
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

std::vector<RouletteRound::Win> RouletteRound::winners(int number) const {
    std::vector<Win> wins;
    for (const Stake& stake : stakes()) {
        const std::int64_t paid = RoulettePayTable::payout(stake.mask, stake.amount, number);
        // Losing bets pay 0 and are left out.
        if (paid > 0)
            wins.push_back({stake, paid});
    }
    return wins;
}

} // namespace server
