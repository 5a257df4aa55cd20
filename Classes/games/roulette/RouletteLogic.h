#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The numbers of the double-zero wheel and the 64-bit bets that cover them.
//
// A result number is 1..38: 1 is "0", 2 is "00", N from 3 is the table number N - 2. A bet is a
// mask with bit N - 1 set for every result number N it covers. On the wire a bet also names its
// bettor: the seat sits above bit 40, so the high word is (seat << 8) | mask bits 32..37.
class RouletteLogic {
public:
    static constexpr int kResults = 38;
    static constexpr int kZero = 1;
    static constexpr int kDoubleZero = 2;
    static constexpr int kSeats = 5;
    static constexpr int kBoardSlots = 5;
    static constexpr int kLevels = 6;

    static constexpr std::int64_t kMaskBits = 0x3FFFFFFFFFLL;
    static constexpr std::int64_t kRed = 0x2A955AA554LL;
    static constexpr std::int64_t kBlack = 0x156AA55AA8LL;
    static constexpr std::int64_t kEven = 0x2AAAAAAAA8LL;
    static constexpr std::int64_t kOdd = 0x1555555554LL;
    static constexpr std::int64_t kLow = 0xFFFFCLL;
    static constexpr std::int64_t kHigh = 0x3FFFF00000LL;
    static constexpr std::int64_t kDozens[3] = {0x3FFCLL, 0x3FFC000LL, 0x3FFC000000LL};
    static constexpr std::int64_t kColumns[3] = {0x924924924LL, 0x1249249248LL, 0x2492492490LL};

    // The colours of the result board.
    enum Colour { Black = 1, Red = 2, Green = 3 };

    static std::int64_t maskOfNumber(int number) { return std::int64_t{1} << (number - 1); }
    static bool validNumber(int number) { return number >= 1 && number <= kResults; }
    // "0", "00" or the table number.
    static std::string numberText(int number);
    static Colour colourOf(int number);

    // The protocol combination of a mask for a seat, and the two halves read back from one.
    static std::int64_t combOf(int seat, std::int64_t mask);
    static int seatOfComb(std::int64_t comb);
    static std::int64_t maskOfComb(std::int64_t comb);

    // The payout multiplier, stake included, that sizes the winning-chips effect; the seat bits
    // are ignored. Zero for a mask the table does not pay as such.
    static int getOddsOfBet(std::int64_t comb);

    // The chip board's five values of a room level 1..6; all zero for another level. The fifth
    // is also the most one player may have on the table in a round.
    static std::array<std::int64_t, kBoardSlots> chipValues(int level);

    // The chip board's own short form: whole multiples drop the decimals, others keep two,
    // rounded (1999 is 2.00K).
    static std::string simpStrFromNum(std::int64_t n);
    // The inverse for the whole forms; the decimals of the others are lost (1.50K is 1000).
    static std::int64_t numFromSimpStr(const std::string& text);

    // The board slots (1..5) that `total` on the table already rules out under `limit`, and
    // those the balance cannot pay; both are a tail of the board, the dearest chips first to go.
    static std::vector<int> overLimitSlots(const std::array<std::int64_t, kBoardSlots>& values, std::int64_t total,
                                           std::int64_t limit);
    static std::vector<int> unaffordableSlots(const std::array<std::int64_t, kBoardSlots>& values,
                                              std::int64_t balance);

    // Takes the colour at trunc(u * (n - 1)) out of the free colours, u in [0, 1); 0 (no colour)
    // when none is left, so a sixth player at a full rota of colours shows no chip icon.
    static int takeChipColour(std::vector<int>& freeColours, double u);

private:
    static int bitCount(std::int64_t mask);
};
