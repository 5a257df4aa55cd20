/*
 * Recognises which roulette bet a bit mask forms and works out what it returns. kindOf() matches
 * the fixed patterns first, then turns what is left into ascending table numbers and tests their
 * places on the grid; a mask that fits nothing is None. payout() combines that answer with
 * covers() and odds(). Nothing is stored, so results depend on the arguments alone.
 */
#include "server/games/roulette/RoulettePayTable.h"

#include <bit>

namespace server {

namespace {

constexpr std::int64_t kZeros = 0x3;
constexpr std::int64_t kFiveNumbers = 0x1F;
constexpr std::int64_t kDozens[3] = {0x3FFCLL, 0x3FFC000LL, 0x3FFC000000LL};
// Table number n sits at bit n + 1: bits 2, 5 and 8 are 1, 4 and 7. Each further column is the one
// before shifted left by one.
constexpr std::int64_t kColumns[3] = {0x924924924LL, 0x1249249248LL, 0x2492492490LL};
constexpr std::int64_t kEvenMoney[6] = {0x2A955AA554LL, 0x156AA55AA8LL, 0x2AAAAAAAA8LL,
                                        0x1555555554LL, 0xFFFFCLL,      0x3FFFF00000LL};

// The table's grid: row 0 holds 1, 2, 3 and row 11 holds 34, 35, 36.
int rowOf(int n) { return (n - 1) / 3; }
int columnOf(int n) { return (n - 1) % 3; }

// Needs a < b. The row test keeps 3 and 4 apart, which differ by one but lie in different rows.
bool sideBySide(int a, int b) {
    const bool sameRow = rowOf(a) == rowOf(b) && b - a == 1;
    const bool sameColumn = columnOf(a) == columnOf(b) && b - a == 3;
    return sameRow || sameColumn;
}

bool wholeRows(const int (&numbers)[6], int count) {
    for (int i = 0; i < count; i += 3) {
        if (columnOf(numbers[i]) != 0 || numbers[i + 1] != numbers[i] + 1 || numbers[i + 2] != numbers[i] + 2)
            return false;
    }
    return true;
}

} // namespace

bool RoulettePayTable::isOutside(std::int64_t mask, const std::int64_t (&masks)[3]) {
    for (std::int64_t outside : masks) {
        if (mask == outside)
            return true;
    }
    return false;
}

bool RoulettePayTable::tableNumbers(std::int64_t mask, int (&numbers)[6], int& count) {
    count = 0;
    if (mask & kZeros)
        return false;
    for (int bit = 2; bit < kResults; ++bit) {
        if ((mask >> bit & 1) == 0)
            continue;
        // Tested before the write, so a seventh number cannot run past the array.
        if (count == 6)
            return false;
        numbers[count++] = bit - 1;
    }
    return true;
}

RoulettePayTable::Bet RoulettePayTable::kindOfNumbers(const int (&numbers)[6], int count) {
    switch (count) {
    case 2: return sideBySide(numbers[0], numbers[1]) ? Bet::Split : Bet::None;
    case 3: return wholeRows(numbers, 3) ? Bet::Street : Bet::None;
    case 4:
        // The column test stops a corner wrapping round the edge: 3, 4, 6, 7 has the right
        // differences but starts in the last column.
        return columnOf(numbers[0]) < 2 && numbers[1] == numbers[0] + 1 && numbers[2] == numbers[0] + 3 &&
                       numbers[3] == numbers[0] + 4
                   ? Bet::Corner
                   : Bet::None;
    // wholeRows() checks each row by itself, so 1, 2, 3, 7, 8, 9 passes it and fails only on the
    // second test.
    case 6: return wholeRows(numbers, 6) && numbers[3] == numbers[0] + 3 ? Bet::SixLine : Bet::None;
    default: return Bet::None;
    }
}

RoulettePayTable::Bet RoulettePayTable::kindOf(std::int64_t mask) {
    if (mask <= 0 || (mask & ~kMaskBits) != 0)
        return Bet::None;
    if (std::popcount(static_cast<std::uint64_t>(mask)) == 1)
        return Bet::Straight;
    // Must come before tableNumbers(), which turns down any mask holding a zero.
    if (mask == kZeros)
        return Bet::Split;
    if (mask == kFiveNumbers)
        return Bet::FiveNumbers;
    if (isOutside(mask, kDozens))
        return Bet::Dozen;
    if (isOutside(mask, kColumns))
        return Bet::Column;
    for (std::int64_t evenMoney : kEvenMoney) {
        if (mask == evenMoney)
            return Bet::EvenMoney;
    }
    int numbers[6];
    int count = 0;
    if (!tableNumbers(mask, numbers, count))
        return Bet::None;
    return kindOfNumbers(numbers, count);
}

std::int64_t RoulettePayTable::odds(Bet bet) {
    switch (bet) {
    case Bet::Straight: return 35;
    case Bet::Split: return 17;
    case Bet::Street: return 11;
    case Bet::Corner: return 8;
    case Bet::FiveNumbers: return 6;
    case Bet::SixLine: return 5;
    case Bet::Dozen:
    case Bet::Column: return 2;
    case Bet::EvenMoney: return 1;
    case Bet::None: return 0;
    }
    return 0;
}

bool RoulettePayTable::covers(std::int64_t mask, int number) {
    return number >= 1 && number <= kResults && (mask >> (number - 1) & 1) != 0;
}

std::int64_t RoulettePayTable::payout(std::int64_t mask, std::int64_t stake, int number) {
    const Bet bet = kindOf(mask);
    if (bet == Bet::None || !covers(mask, number))
        return 0;
    // 10 on a split returns 10 * (17 + 1) = 180.
    return stake * (odds(bet) + 1);
}

} // namespace server
