/*
 * Splits the chips of a hand into pots by stake level and shares those pots among the winners.
 * build peels the lowest live stake off the seats once per pot, and award walks the list in the
 * same order, so a pot's position is the index noted in a winner's share. Neither keeps state
 * between calls or changes its arguments.
 */
#include "server/games/texasholdem/TexasHoldemPots.h"

#include <algorithm>
#include <limits>

namespace server {

std::vector<TexasHoldemPots::Pot> TexasHoldemPots::build(const std::vector<Stake>& stakes) {
    std::vector<Stake> left = stakes;
    std::vector<Pot> pots;
    const auto inHandWithChips = [](const Stake& stake) { return !stake.folded && stake.chips > 0; };
    while (std::any_of(left.begin(), left.end(), inHandWithChips)) {
        // The smallest live stake sets the level, so each pass empties at least one live seat and
        // the loop ends. Live stakes of 50 and 100 with a folded 70 give a pot of 150 for both,
        // then 50 + 20 = 70 for the larger stake alone.
        std::int64_t level = std::numeric_limits<std::int64_t>::max();
        for (const Stake& stake : left) {
            if (inHandWithChips(stake))
                level = std::min(level, stake.chips);
        }
        Pot pot;
        for (Stake& stake : left) {
            const std::int64_t paid = std::min(stake.chips, level);
            if (paid <= 0)
                continue;
            pot.amount += paid;
            stake.chips -= paid;
            if (!stake.folded && paid == level)
                pot.eligible.push_back(stake.seat);
        }
        pots.push_back(std::move(pot));
    }
    // Folded chips above every live stake cannot happen in a betting round that was called; they
    // go to the last pot rather than vanish.
    for (const Stake& stake : left) {
        if (stake.chips > 0 && !pots.empty())
            pots.back().amount += stake.chips;
    }
    return pots;
}

std::map<std::int32_t, TexasHoldemPots::Share>
TexasHoldemPots::award(const std::vector<Pot>& pots, const std::map<std::int32_t, std::uint32_t>& strength,
                       const std::vector<std::int32_t>& order) {
    std::map<std::int32_t, Share> shares;
    for (std::size_t index = 0; index < pots.size(); ++index) {
        const Pot& pot = pots[index];
        std::uint32_t best = 0;
        std::vector<std::int32_t> winners;
        for (std::int32_t seat : order) {
            if (std::find(pot.eligible.begin(), pot.eligible.end(), seat) == pot.eligible.end())
                continue;
            const auto found = strength.find(seat);
            // A seat without a strength counts as 0, yet still wins a pot when no other eligible
            // seat beats it.
            const std::uint32_t value = found == strength.end() ? 0 : found->second;
            if (winners.empty() || value > best) {
                winners = {seat};
                best = value;
            } else if (value == best) {
                winners.push_back(seat);
            }
        }
        if (winners.empty())
            continue;
        const auto count = static_cast<std::int64_t>(winners.size());
        // 101 chips between two winners leave one odd chip: 51 for the first in order, 50 for the
        // second.
        std::int64_t oddChips = pot.amount % count;
        for (std::int32_t seat : winners) {
            Share& share = shares[seat];
            share.chips += pot.amount / count + (oddChips > 0 ? 1 : 0);
            share.pots.push_back(static_cast<int>(index));
            if (oddChips > 0)
                --oddChips;
        }
    }
    return shares;
}

} // namespace server
