/*
 * Checks results and turns symbols and cell numbers into frame names and positions.
 */
#include "games/slots/SlotsComponent.h"

#include <algorithm>
#include <cstdlib>

bool SlotsComponent::isResult(const Symbols& symbols) {
    return symbols.size() == kCells && std::all_of(symbols.begin(), symbols.end(), isSymbol);
}

std::string SlotsComponent::symbolFrame(int symbol) { return "slots_fruit" + std::to_string(symbol) + ".png"; }

// Cell 7 is row 1, column 2 and lands on the origin; cell 0 lies at (-202, 95).
engine::Vec2 SlotsComponent::cellPosition(int cell) {
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    return {-2 * kColumnSpacing + kColumnSpacing * static_cast<float>(column),
            kRowSpacing - kRowSpacing * static_cast<float>(row)};
}

int SlotsComponent::randomOrdinarySymbol() {
    // lrand48 is uniform over [0, 2^31), so the division gives u in [0, 1).
    const double u = static_cast<double>(lrand48()) / 2147483648.0;
    // u stays below 1, so the wild is never drawn.
    return 1 + static_cast<int>(u * kOrdinarySymbols);
}
