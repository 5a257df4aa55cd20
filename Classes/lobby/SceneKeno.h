#pragma once

#include "engine/base/Scene.h"

// A game the lobby does not offer: nothing leads to this scene.
class SceneKeno : public engine::Scene {
public:
    static engine::RefPtr<SceneKeno> create();

private:
    SceneKeno() = default;
};
