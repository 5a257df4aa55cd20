#pragma once

#include "server/rooms/GameTable.h"

namespace server {

// The table of a game whose rules are not on the server yet: players sit, see each other and
// chat, and every request of the game's own group is refused.
class SeatOnlyTable : public GameTable {
public:
    void onSeated(std::int32_t, std::int32_t) override {}
    void onRoomEntered(std::int32_t) override {}
    void onLeft(std::int32_t, std::int32_t) override {}
    bool handle(std::int32_t, const Packet&) override { return false; }
};

} // namespace server
