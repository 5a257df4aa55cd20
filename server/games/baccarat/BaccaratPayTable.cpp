/*
 * Turns one bet and the winning area into the chips to give back.
 */
#include "server/games/baccarat/BaccaratPayTable.h"

namespace server {

std::int64_t BaccaratPayTable::returned(BaccaratCoup::Area bet, std::int64_t stake, BaccaratCoup::Area winner) {
    using Area = BaccaratCoup::Area;
    if (winner == Area::Tie)
        return bet == Area::Tie ? stake + kTieMultiple * stake : stake;
    if (bet != winner)
        return 0;
    // Splitting off the hundreds keeps the products small: a stake of 150 gives 150 + 95 + 47 =
    // 292.
    if (bet == Area::Banker)
        return stake + stake / 100 * kBankerPercent + stake % 100 * kBankerPercent / 100;
    return 2 * stake;
}

} // namespace server
