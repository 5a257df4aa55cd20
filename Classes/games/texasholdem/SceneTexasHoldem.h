#pragma once

#include "engine/base/Scene.h"

// The Texas Hold'em room.
class SceneTexasHoldem : public engine::Scene {
public:
    static engine::RefPtr<SceneTexasHoldem> create();
};
