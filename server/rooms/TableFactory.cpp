/*
 * Calls the maker registered for the game with the room's context, or makes a SeatOnlyTable when
 * there is none.
 */
#include "rooms/TableFactory.h"

#include "rooms/SeatOnlyTable.h"

namespace server {

std::unique_ptr<GameTable> TableFactory::make(std::int32_t game, TableContext& context) const {
    const auto maker = _makers.find(game);
    if (maker == _makers.end())
        return std::make_unique<SeatOnlyTable>();
    return maker->second(context);
}

} // namespace server
