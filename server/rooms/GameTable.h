#pragma once

#include <cstdint>

namespace server {

struct Packet;

// The game played at one room's table. The room seats players, relays chat and tells the table
// what happens; the table owns the game's state, its timers (TableContext::makeTimer) and every
// message of the game's own group. All calls come on the server's one thread.
class GameTable {
public:
    virtual ~GameTable() = default;

    // The player sits at `seat`; the others have been told.
    virtual void onSeated(std::int32_t uid, std::int32_t seat) = 0;
    // The player's room scene is ready for the table's state.
    virtual void onRoomEntered(std::int32_t uid) = 0;
    // The player has left the seat: by request, by disconnecting, or replaced by a newer login.
    virtual void onLeft(std::int32_t uid, std::int32_t seat) = 0;
    // A request of the game's group from a seated player; false when the table refuses it.
    virtual bool handle(std::int32_t uid, const Packet& packet) = 0;
};

} // namespace server
