#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace server {

class GameTable;
class TableContext;

// Makes the table of a new room, by game number. A game registers its maker here when its
// rules join the server; until then its rooms get a SeatOnlyTable.
class TableFactory {
public:
    using Maker = std::function<std::unique_ptr<GameTable>(TableContext&)>;

    void add(std::int32_t game, Maker maker) { _makers[game] = std::move(maker); }
    std::unique_ptr<GameTable> make(std::int32_t game, TableContext& context) const;

private:
    std::map<std::int32_t, Maker> _makers;
};

} // namespace server
