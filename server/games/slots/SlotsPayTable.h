#pragma once

#include "common/SlotsTables.h"

#include <array>
#include <cstdint>
#include <optional>

namespace server {

// How the nine-line machine pays, by the lines and the pay table both programs share
// (common::SlotsTables): a line wins with a run from the leftmost reel, where a wild continues
// any run and a run that starts on wilds takes the first other symbol; a run pays what the
// table gives its symbol and length.
class SlotsPayTable {
public:
    static constexpr int kReels = common::SlotsTables::kReels;
    static constexpr int kRows = common::SlotsTables::kRows;
    static constexpr int kCells = common::SlotsTables::kCells;
    static constexpr int kLines = common::SlotsTables::kLines;
    static constexpr int kWild = common::SlotsTables::kWild;

    using Grid = std::array<int, kCells>;

    struct LineWin {
        int symbol = 0;
        int count = 0;
        std::int64_t pay = 0;
    };

    // Nothing when the line does not pay.
    static std::optional<LineWin> lineWin(const Grid& grid, int lineNo);
};

} // namespace server
