/*
 * Turns a hand's rank and bet into the chips it pays. payout asks winsJackpot first, because the
 * jackpot replaces the multiple and is not itself multiplied by the bet. A flush at a bet of 20
 * pays 6 * 20 = 120.
 */
#include "server/games/videopoker/VideoPokerPayTable.h"

namespace server {

std::int64_t VideoPokerPayTable::multiple(VideoPokerHand::Rank rank) {
    using Rank = VideoPokerHand::Rank;
    switch (rank) {
    case Rank::RoyalFlush: return 250;
    case Rank::StraightFlush: return 50;
    case Rank::FourOfAKind: return 25;
    case Rank::FullHouse: return 9;
    case Rank::Flush: return 6;
    case Rank::Straight: return 4;
    case Rank::ThreeOfAKind: return 3;
    case Rank::TwoPair: return 2;
    case Rank::JacksOrBetter: return 1;
    case Rank::LowPair:
    case Rank::Nothing: return 0;
    }
    return 0;
}

// The bet must equal the maximum exactly; a royal flush at any other bet is paid 250 times the
// bet.
bool VideoPokerPayTable::winsJackpot(VideoPokerHand::Rank rank, std::int64_t bet, std::int64_t maxBet) {
    return rank == VideoPokerHand::Rank::RoyalFlush && bet == maxBet;
}

std::int64_t VideoPokerPayTable::payout(VideoPokerHand::Rank rank, std::int64_t bet, std::int64_t maxBet,
                                        std::int64_t jackpot) {
    if (winsJackpot(rank, bet, maxBet))
        return jackpot;
    return multiple(rank) * bet;
}

} // namespace server
