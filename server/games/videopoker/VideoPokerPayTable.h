#pragma once

#include "server/games/videopoker/VideoPokerHand.h"

#include <cstdint>

namespace server {

// The posted table: 9/6 Jacks or Better, paid in multiples of the bet (the stake is taken at the
// deal, so "1" gives the bet back).
//
//   Royal flush       250, or the progressive jackpot at the room's maximum bet
//   Straight flush     50
//   Four of a kind     25
//   Full house          9
//   Flush               6
//   Straight            4
//   Three of a kind     3
//   Two pair            2
//   Jacks or better     1
//   Lower pair, other   0
//
// Each room level has one progressive jackpot. It starts at 800 times the level's maximum bet
// (the classic jackpot multiple, which makes the full-pay table return 99.5 %), takes one chip in
// a hundred of every bet, and starts over at that amount once a royal flush at the maximum bet
// has won it.
class VideoPokerPayTable {
public:
    static constexpr std::int64_t kJackpotSeedMultiple = 800;
    static constexpr std::int64_t kJackpotShareDivisor = 100;

    static std::int64_t multiple(VideoPokerHand::Rank rank);
    static bool winsJackpot(VideoPokerHand::Rank rank, std::int64_t bet, std::int64_t maxBet);
    static std::int64_t payout(VideoPokerHand::Rank rank, std::int64_t bet, std::int64_t maxBet, std::int64_t jackpot);

    static std::int64_t jackpotSeed(std::int64_t maxBet) { return maxBet * kJackpotSeedMultiple; }
    static std::int64_t jackpotShare(std::int64_t bet) { return bet / kJackpotShareDivisor; }
};

} // namespace server
