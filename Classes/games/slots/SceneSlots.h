#pragma once

#include "room/Room.h"

// The slots room. Until its machine is built, the room shows the seats, the players
// joining and leaving, likes, gifts and chat, and leads back to the lobby.
class SceneSlots : public Room {
public:
    static engine::RefPtr<SceneSlots> create();

    e_game_type gameType() const override { return e_game_type_slots; }
    void initSeats(std::vector<SeatPlace>& seats) override;

private:
    SceneSlots() = default;
    bool init() override;
};
