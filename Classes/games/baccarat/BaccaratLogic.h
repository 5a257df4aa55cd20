#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The rules the baccarat table shows, for display and for checks before a request: the server
// deals, decides and pays. Areas are numbered as on the wire (E_BACCARAT_BET_POS): tie 1,
// banker 2, player 3, 0 for none.
class BaccaratLogic {
public:
    static constexpr int kChipKinds = 5;
    static constexpr int kNoArea = 0;
    static constexpr int kTie = 1;
    static constexpr int kBanker = 2;
    static constexpr int kPlayer = 3;

    struct RoomLevel {
        std::int64_t minBet = 0;
        // Limits a player's total over all areas in one game.
        std::int64_t maxBet = 0;
        std::array<std::int64_t, kChipKinds> chips{};
    };

    // Levels 1..5; any other level gets level 1's limits.
    static const RoomLevel& roomLevel(int level);
    static const std::vector<RoomLevel>& roomLevelTable();

    // 2..9 count their point, tens and pictures 0, the ace 1.
    static int cardValue(unsigned char card);
    // The sum of the values mod 10.
    static int getCardsPoint(const std::vector<unsigned char>& cards);
    // How many cards a new shoe's first card burns: an ace 1, tens and pictures 10.
    static int burnCount(unsigned char firstCard);

    // Chips that fly back to the owner of a chip on `betArea` when `winArea` wins: a tie pays the
    // tie 8 and returns player and banker bets with 1; otherwise the winning area gets 2 and a
    // losing chip none (it goes to the house).
    static int payoutFlights(int winArea, int betArea);
    // A selector chip may be placed when it fits both under the game's maximum and in the purse.
    static bool chipAllowed(std::int64_t value, std::int64_t maxBet, std::int64_t roundBet, std::int64_t chips);
    // Player and banker exclude each other; the tie combines with either.
    static int opposite(int area);
    static bool isArea(int area) { return area == kTie || area == kBanker || area == kPlayer; }
};
