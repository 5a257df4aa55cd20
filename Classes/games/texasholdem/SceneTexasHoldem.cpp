#include "games/texasholdem/SceneTexasHoldem.h"

#include "engine/base/Director.h"

engine::RefPtr<SceneTexasHoldem> SceneTexasHoldem::create() {
    engine::RefPtr<SceneTexasHoldem> scene(new SceneTexasHoldem());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneTexasHoldem::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    return true;
}

// Six seats around the table, anchored in the middle, the local player's first.
void SceneTexasHoldem::initSeats(std::vector<SeatPlace>& seats) {
    const float w = engine::Director::getInstance().getVisibleSize().width;
    seats.push_back({engine::Vec2(w / 2, 200), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 190, 240), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 190, 825), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2, 860), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 190, 825), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 190, 240), engine::Vec2(0.5f, 0.5f)});
}
