#pragma once

#include "engine/base/Scene.h"

// The roulette room.
class SceneRoulette : public engine::Scene {
public:
    static engine::RefPtr<SceneRoulette> create();
};
