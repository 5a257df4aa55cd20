#pragma once

#include "engine/base/Scene.h"

// A game the lobby does not offer: nothing leads to this scene.
class SceneCraps : public engine::Scene {
public:
    static engine::RefPtr<SceneCraps> create();

private:
    SceneCraps() = default;
};
