#include "games/baccarat/SceneBaccarat.h"

#include "engine/base/Director.h"

engine::RefPtr<SceneBaccarat> SceneBaccarat::create() {
    engine::RefPtr<SceneBaccarat> scene(new SceneBaccarat());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneBaccarat::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    return true;
}

// Six seats anchored in the middle, the local player's at the bottom and the others around
// the table.
void SceneBaccarat::initSeats(std::vector<SeatPlace>& seats) {
    const float w = engine::Director::getInstance().getVisibleSize().width;
    seats.push_back({engine::Vec2(w / 2, 130), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 220, 380), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 220, 640), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2, 780), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 220, 640), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 220, 380), engine::Vec2(0.5f, 0.5f)});
}
