#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

// The slot machine of the slots room: five reels of three symbols, nine pay lines, the win
// celebration and the lights shown at the other players' seats. The server decides every
// spin; these widgets only show it, and evaluate the lines to know what to highlight.
//
// Symbols are 1..10, 10 the wild. A result is 15 symbols row by row from the top left, so
// cell = row * 5 + column and column c is reel c.
class SlotsComponent {
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 5;
    static constexpr int kCells = kRows * kColumns;
    static constexpr int kLines = 9;
    static constexpr int kWild = 10;
    static constexpr int kOrdinarySymbols = 9;
    static constexpr float kColumnSpacing = 101;
    static constexpr float kRowSpacing = 95;
    static constexpr const char* kSymbolAtlas = "GUI/Slots/Slots_Fruits.plist";
    static constexpr const char* kSymbolTexture = "GUI/Slots/Slots_Fruits.png";

    using Symbols = std::vector<int>;

    class Logic;
    class PayTable;
    class Reel3R;
    class Reels3R5C;
    class Lines;
    class WinAnimation;
    class ScoreBoard;
    class NumIncreaseFromTo;
    class ParticleStars;
    class ParticleRing;
    class PlayerLightAnim;
    class Sound;

    static bool isSymbol(int symbol) { return symbol >= 1 && symbol <= kWild; }
    // Exactly 15 symbols, each 1..10.
    static bool isResult(const Symbols& symbols);
    // The atlas frame of a symbol.
    static std::string symbolFrame(int symbol);
    // A cell's centre relative to the reel set's origin.
    static engine::Vec2 cellPosition(int cell);
    // A uniformly drawn ordinary symbol, from the process's 48-bit generator.
    static int randomOrdinarySymbol();
};
