#pragma once

#include "room/Room.h"

// The Texas Hold'em room. Until its table is built, the room shows the seats, the players
// joining and leaving, likes, gifts and chat, and leads back to the lobby.
class SceneTexasHoldem : public Room {
public:
    static engine::RefPtr<SceneTexasHoldem> create();

    e_game_type gameType() const override { return e_game_type_texasholdem; }
    void initSeats(std::vector<SeatPlace>& seats) override;

private:
    SceneTexasHoldem() = default;
    bool init() override;
};
