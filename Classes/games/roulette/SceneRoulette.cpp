#include "games/roulette/SceneRoulette.h"

engine::RefPtr<SceneRoulette> SceneRoulette::create() {
    engine::RefPtr<SceneRoulette> scene(new SceneRoulette());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneRoulette::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    return true;
}

// Five seats anchored at their lower-left corner: the local player's below the table, the
// others in a row above it.
void SceneRoulette::initSeats(std::vector<SeatPlace>& seats) {
    seats.push_back({engine::Vec2(250, 90), engine::Vec2(0, 0)});
    seats.push_back({engine::Vec2(20, 700), engine::Vec2(0, 0)});
    seats.push_back({engine::Vec2(170, 700), engine::Vec2(0, 0)});
    seats.push_back({engine::Vec2(330, 700), engine::Vec2(0, 0)});
    seats.push_back({engine::Vec2(480, 700), engine::Vec2(0, 0)});
}
