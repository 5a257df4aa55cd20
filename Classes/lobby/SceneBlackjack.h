#pragma once

#include "engine/base/Scene.h"

// A game the lobby does not offer: nothing leads to this scene.
class SceneBlackjack : public engine::Scene {
public:
    static engine::RefPtr<SceneBlackjack> create();

private:
    SceneBlackjack() = default;
};
