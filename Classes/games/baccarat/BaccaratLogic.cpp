/*
 * Works out the figures the table shows and the checks it makes before a bet: limits by room
 * level, card and hand values, the burn of a new shoe, chip payouts and rival areas. The functions
 * depend on their arguments alone and read cards through Poker::getPoint.
 */
#include "games/baccarat/BaccaratLogic.h"

#include "core/Poker.h"

const std::vector<BaccaratLogic::RoomLevel>& BaccaratLogic::roomLevelTable() {
    static const std::vector<RoomLevel> table = {
        {100, 10'000, {100, 500, 1'000, 5'000, 10'000}},
        {5'000, 500'000, {5'000, 10'000, 50'000, 100'000, 500'000}},
        {100'000, 10'000'000, {100'000, 500'000, 1'000'000, 5'000'000, 10'000'000}},
        {5'000'000, 500'000'000, {5'000'000, 10'000'000, 50'000'000, 100'000'000, 500'000'000}},
        {100'000'000, 10'000'000'000, {100'000'000, 500'000'000, 1'000'000'000, 5'000'000'000, 10'000'000'000}},
    };
    return table;
}

const BaccaratLogic::RoomLevel& BaccaratLogic::roomLevel(int level) {
    const std::vector<RoomLevel>& table = roomLevelTable();
    // Levels start at 1 and the table at 0, so level 3 reads table[2]; level 0 or 6 falls back to
    // the first row.
    if (level < 1 || level > static_cast<int>(table.size()))
        return table.front();
    return table[static_cast<std::size_t>(level - 1)];
}

int BaccaratLogic::cardValue(unsigned char card) {
    const Poker::Point point = Poker::getPoint(card);
    if (point == Poker::Ace)
        return 1;
    return point >= Poker::Ten ? 0 : point;
}

int BaccaratLogic::getCardsPoint(const std::vector<unsigned char>& cards) {
    int sum = 0;
    for (unsigned char card : cards)
        sum += cardValue(card);
    // A nine and an eight make 17, which counts 7.
    return sum % 10;
}

int BaccaratLogic::burnCount(unsigned char firstCard) {
    const Poker::Point point = Poker::getPoint(firstCard);
    if (point == Poker::Ace)
        return 1;
    return point >= Poker::Ten ? 10 : point;
}

int BaccaratLogic::payoutFlights(int winArea, int betArea) {
    if (winArea == kTie)
        return betArea == kTie ? 8 : 1;
    return betArea == winArea ? 2 : 0;
}

bool BaccaratLogic::chipAllowed(std::int64_t value, std::int64_t maxBet, std::int64_t roundBet, std::int64_t chips) {
    // With a maximum of 10,000 and 6,000 bet, a chip of 5,000 is refused.
    return maxBet - roundBet >= value && chips >= value;
}

int BaccaratLogic::opposite(int area) {
    if (area == kPlayer)
        return kBanker;
    if (area == kBanker)
        return kPlayer;
    return kNoArea;
}
