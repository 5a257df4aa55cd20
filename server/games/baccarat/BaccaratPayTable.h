#pragma once

#include "server/games/baccarat/BaccaratCoup.h"

#include <cstdint>

namespace server {

// What a settled bet gives back, the stake included (the stake is taken when the bet is placed):
//
//   Player wins     player bets   1:1        2 x stake
//   Banker wins     banker bets   0.95:1     stake + 95 % of it, rounded down to whole chips
//   Tie             tie bets      8:1        9 x stake
//   Tie             player and banker bets   the stake back
//   otherwise                                nothing
class BaccaratPayTable {
public:
    static constexpr std::int64_t kTieMultiple = 8;
    static constexpr std::int64_t kBankerPercent = 95;

    static std::int64_t returned(BaccaratCoup::Area bet, std::int64_t stake, BaccaratCoup::Area winner);
};

} // namespace server
