#pragma once

#include "common/GameGroups.h"
#include "server/rooms/RoomKind.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace server {

class GameTable;
class TableContext;

// One game as the rooms see it: its number, the group (`id1`) of its own messages, the maker of
// the table of each new room, and what a player must hold to sit down.
struct GameRecord {
    using TableMaker = std::function<std::unique_ptr<GameTable>(TableContext&)>;

    std::int32_t game = 0;
    std::uint16_t group = 0;
    TableMaker makeTable;
    common::EntryStake entry = common::EntryStake::SmallestBet;

    // The lobby's rule, so that the server never seats whom the lobby would have stopped.
    std::int64_t entryMinimum(const RoomKind& kind) const {
        return entry == common::EntryStake::LargestBet ? kind.maxBet : kind.minBet;
    }
};

} // namespace server
