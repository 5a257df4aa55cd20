#pragma once

#include "engine/base/Scene.h"

// The lobby, between the login scene and the game rooms.
class SceneLobby : public engine::Scene {
public:
    static engine::RefPtr<SceneLobby> create();
};
