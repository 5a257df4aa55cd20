#include "games/slots/SceneSlots.h"

#include "engine/base/Director.h"

engine::RefPtr<SceneSlots> SceneSlots::create() {
    engine::RefPtr<SceneSlots> scene(new SceneSlots());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneSlots::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    return true;
}

// Six seats anchored in the middle, the local player's first.
void SceneSlots::initSeats(std::vector<SeatPlace>& seats) {
    const float w = engine::Director::getInstance().getVisibleSize().width;
    seats.push_back({engine::Vec2(w / 2, 100), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 188, 630), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 + 170, 790), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2, 860), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 170, 790), engine::Vec2(0.5f, 0.5f)});
    seats.push_back({engine::Vec2(w / 2 - 188, 630), engine::Vec2(0.5f, 0.5f)});
}
