#pragma once

#include "server/rooms/GameRecord.h"

#include <cstdint>
#include <vector>

namespace server {

// Every game of the lobby, one record each, made from the shared game table. A game whose rules
// join the server gives its table maker with `setTable`; until then its rooms get a
// SeatOnlyTable, where players sit, see each other and chat.
class GameList {
public:
    GameList();

    // False for a number that is no game's.
    bool setTable(std::int32_t game, GameRecord::TableMaker maker);

    // Null for a number or group that is no game's.
    const GameRecord* ofGame(std::int32_t game) const;
    const GameRecord* ofGroup(std::uint16_t id1) const;
    const std::vector<GameRecord>& records() const { return _records; }

private:
    std::vector<GameRecord> _records;
};

} // namespace server
