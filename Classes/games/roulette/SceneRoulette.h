#pragma once

#include "room/Room.h"

// The roulette room. Until its table is built, the room shows the seats, the players
// joining and leaving, likes, gifts and chat, and leads back to the lobby.
class SceneRoulette : public Room {
public:
    static engine::RefPtr<SceneRoulette> create();

    e_game_type gameType() const override { return e_game_type_roulette; }
    void initSeats(std::vector<SeatPlace>& seats) override;

private:
    SceneRoulette() = default;
    bool init() override;
};
