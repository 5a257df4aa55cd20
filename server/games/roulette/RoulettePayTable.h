#pragma once

#include <cstdint>

namespace server {

// The double-zero table the server pays. A bet is a mask of result numbers (bit N - 1 for result
// N: 1 is 0, 2 is 00, N from 3 the table number N - 2), and only the masks that a place on the
// table forms are bets. Odds are to one; a winning bet also gets its stake back, which was taken
// when the bet was placed.
//
//   Straight (one number, 0 and 00 included)       35
//   Split (two numbers side by side, or 0 and 00)   17
//   Street (a row of three)                         11
//   Corner (four numbers meeting at a point)         8
//   Five numbers (0, 00, 1, 2, 3)                    6
//   Six line (two rows side by side)                 5
//   Dozen, column                                    2
//   Red, black, even, odd, 1 to 18, 19 to 36         1
class RoulettePayTable {
public:
    enum class Bet { None, Straight, Split, Street, Corner, FiveNumbers, SixLine, Dozen, Column, EvenMoney };

    static constexpr int kResults = 38;
    static constexpr std::int64_t kMaskBits = 0x3FFFFFFFFFLL;

    // None for a mask that no place on the table forms.
    static Bet kindOf(std::int64_t mask);
    static std::int64_t odds(Bet bet);
    static bool covers(std::int64_t mask, int number);
    // What a bet of `stake` on `mask` gets back when `number` comes up: stake and winnings, or 0.
    static std::int64_t payout(std::int64_t mask, std::int64_t stake, int number);

private:
    static bool isOutside(std::int64_t mask, const std::int64_t (&masks)[3]);
    // The table numbers 1..36 of a mask without zeros; false when it holds a zero.
    static bool tableNumbers(std::int64_t mask, int (&numbers)[6], int& count);
    static Bet kindOfNumbers(const int (&numbers)[6], int count);
};

} // namespace server
