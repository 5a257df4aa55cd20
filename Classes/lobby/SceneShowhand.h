#pragma once

#include "engine/base/Scene.h"

// A game the lobby does not offer: nothing leads to this scene.
class SceneShowhand : public engine::Scene {
public:
    static engine::RefPtr<SceneShowhand> create();

private:
    SceneShowhand() = default;
};
