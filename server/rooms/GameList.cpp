/*
 * Builds one record for each entry of the shared game table and finds records by game number or
 * message group with a linear scan. Each record starts with a seat-only maker, which `setTable`
 * replaces in place. No method adds records after construction, so pointers from the lookups stay
 * valid while the list lives.
 */
#include "server/rooms/GameList.h"

#include "server/rooms/SeatOnlyTable.h"

namespace server {

GameList::GameList() {
    for (const common::GameGroup& game : common::GameGroups::kAll) {
        GameRecord::TableMaker seatOnly = [](TableContext&) { return std::make_unique<SeatOnlyTable>(); };
        _records.push_back({game.game, game.group, std::move(seatOnly), game.entry});
    }
}

bool GameList::setTable(std::int32_t game, GameRecord::TableMaker maker) {
    for (GameRecord& record : _records) {
        if (record.game == game) {
            record.makeTable = std::move(maker);
            return true;
        }
    }
    return false;
}

const GameRecord* GameList::ofGame(std::int32_t game) const {
    for (const GameRecord& record : _records) {
        if (record.game == game)
            return &record;
    }
    return nullptr;
}

const GameRecord* GameList::ofGroup(std::uint16_t id1) const {
    for (const GameRecord& record : _records) {
        if (record.group == id1)
            return &record;
    }
    return nullptr;
}

} // namespace server
