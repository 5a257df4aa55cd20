/*
 * Finds a game's row by number or message group with a linear search; the returned pointer refers
 * to the constant kAll.
 */
#include "common/GameGroups.h"

namespace common {

const GameGroup* GameGroups::ofGame(std::int32_t game) {
    for (const GameGroup& entry : kAll) {
        if (entry.game == game)
            return &entry;
    }
    return nullptr;
}

const GameGroup* GameGroups::ofGroup(std::uint16_t id1) {
    for (const GameGroup& entry : kAll) {
        if (entry.group == id1)
            return &entry;
    }
    return nullptr;
}

} // namespace common
