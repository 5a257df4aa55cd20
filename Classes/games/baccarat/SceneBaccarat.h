#pragma once

#include "room/Room.h"

// The baccarat room. Until its table is built, the room shows the seats, the players
// joining and leaving, likes, gifts and chat, and leads back to the lobby.
class SceneBaccarat : public Room {
public:
    static engine::RefPtr<SceneBaccarat> create();

    e_game_type gameType() const override { return e_game_type_baccarat; }
    void initSeats(std::vector<SeatPlace>& seats) override;

private:
    SceneBaccarat() = default;
    bool init() override;
};
