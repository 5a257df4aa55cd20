/*
 * Does the arithmetic of bets, chip amounts and chip colours for the roulette table without
 * keeping any state. A combination packs a seat above bit 40 and a bet mask below it, and the
 * halves are split again before odds are worked out. The slot lists work on the values that
 * chipValues gives for a room level and rely on their ascending order.
 */
#include "games/roulette/RouletteLogic.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::int64_t kSeatShift = 40;

struct ShortUnit {
    std::int64_t size;
    char letter;
};
// Largest unit first, because simpStrFromNum stops at the first unit that fits.
constexpr ShortUnit kShortUnits[] = {{1000000000LL, 'B'}, {1000000LL, 'M'}, {1000LL, 'K'}};

} // namespace

std::string RouletteLogic::numberText(int number) {
    if (number == kZero)
        return "0";
    if (number == kDoubleZero)
        return "00";
    return std::to_string(number - 2);
}

RouletteLogic::Colour RouletteLogic::colourOf(int number) {
    if (!validNumber(number))
        return Green;
    const std::int64_t bit = maskOfNumber(number);
    if (kRed & bit)
        return Red;
    if (kBlack & bit)
        return Black;
    return Green;
}

std::int64_t RouletteLogic::combOf(int seat, std::int64_t mask) {
    return (static_cast<std::int64_t>(seat) << kSeatShift) | (mask & kMaskBits);
}

int RouletteLogic::seatOfComb(std::int64_t comb) {
    // Going through unsigned keeps the result between 0 and 0xFFFFFF even for a negative comb, so
    // callers need to check only the upper bound.
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(comb) >> 32);
    return static_cast<int>(high >> 8);
}

std::int64_t RouletteLogic::maskOfComb(std::int64_t comb) { return comb & kMaskBits; }

int RouletteLogic::bitCount(std::int64_t mask) { return std::popcount(static_cast<std::uint64_t>(mask)); }

int RouletteLogic::getOddsOfBet(std::int64_t comb) {
    const std::int64_t mask = maskOfComb(comb);
    // Sets of 12 and 18 numbers are matched by their exact mask, since a bit count alone would
    // accept any other set of that size. Only single numbers, pairs and fours are paid by count.
    for (int i = 0; i < 3; ++i) {
        if (mask == kDozens[i] || mask == kColumns[i])
            return 3;
    }
    for (std::int64_t evenMoney : {kRed, kBlack, kEven, kOdd, kLow, kHigh}) {
        if (mask == evenMoney)
            return 2;
    }
    switch (bitCount(mask)) {
    case 1: return 36;
    case 2: return 18;
    case 4: return 9;
    default: return 0;
    }
}

std::array<std::int64_t, RouletteLogic::kBoardSlots> RouletteLogic::chipValues(int level) {
    static constexpr std::array<std::int64_t, kBoardSlots> kValues[kLevels] = {
        {1, 5, 10, 50, 100},
        {50, 100, 500, 1000, 5000},
        {1000, 5000, 10000, 50000, 100000},
        {50000, 100000, 500000, 1000000, 5000000},
        {1000000, 5000000, 10000000, 50000000, 100000000},
        {50000000, 100000000, 500000000, 1000000000, 5000000000LL},
    };
    if (level < 1 || level > kLevels)
        return {};
    return kValues[level - 1];
}

std::string RouletteLogic::simpStrFromNum(std::int64_t n) {
    char text[32];
    for (const ShortUnit& unit : kShortUnits) {
        if (n < unit.size)
            continue;
        // 5000 prints as 5K, while 1500 is no whole multiple and prints as 1.50K. Amounts below
        // 1000, negative ones included, never get here and end as plain digits.
        if (n % unit.size == 0)
            std::snprintf(text, sizeof text, "%" PRId64 "%c", n / unit.size, unit.letter);
        else
            std::snprintf(text, sizeof text, "%.2f%c", static_cast<double>(n) / static_cast<double>(unit.size),
                          unit.letter);
        return text;
    }
    std::snprintf(text, sizeof text, "%" PRId64, n);
    return text;
}

std::int64_t RouletteLogic::numFromSimpStr(const std::string& text) {
    std::string digits = text;
    std::int64_t multiplier = 1;
    if (!digits.empty()) {
        for (const ShortUnit& unit : kShortUnits) {
            if (digits.back() == unit.letter) {
                multiplier = unit.size;
                digits.pop_back();
                break;
            }
        }
    }
    // A text without leading digits, such as a lone K, gives 0.
    long long value = 0;
    if (std::sscanf(digits.c_str(), "%lld", &value) != 1)
        return 0;
    return static_cast<std::int64_t>(value) * multiplier;
}

std::vector<int> RouletteLogic::overLimitSlots(const std::array<std::int64_t, kBoardSlots>& values, std::int64_t total,
                                               std::int64_t limit) {
    std::vector<int> slots;
    for (int slot = 1; slot <= kBoardSlots; ++slot) {
        // Once one slot is out, the dearer ones follow. With values 1, 5, 10, 50, 100, a total of
        // 60 and a limit of 100, slot 4 fails at 110, so slots 4 and 5 are returned.
        if (!slots.empty() || values[slot - 1] + total > limit)
            slots.push_back(slot);
    }
    return slots;
}

std::vector<int> RouletteLogic::unaffordableSlots(const std::array<std::int64_t, kBoardSlots>& values,
                                                  std::int64_t balance) {
    std::vector<int> slots;
    for (int slot = 1; slot <= kBoardSlots; ++slot) {
        if (!slots.empty() || values[slot - 1] > balance)
            slots.push_back(slot);
    }
    return slots;
}

int RouletteLogic::takeChipColour(std::vector<int>& freeColours, double u) {
    if (freeColours.empty())
        return 0;
    // With one colour left, count is 0 and so is the index. Five free colours and u = 0.5 give
    // trunc(0.5 * 4) = 2, the third in the list.
    const auto count = static_cast<double>(freeColours.size() - 1);
    const auto index = static_cast<std::size_t>(u * count);
    const int colour = freeColours[index];
    freeColours.erase(freeColours.begin() + static_cast<std::ptrdiff_t>(index));
    return colour;
}
