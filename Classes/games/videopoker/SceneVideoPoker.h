#pragma once

#include "engine/base/Scene.h"

// The video poker room.
class SceneVideoPoker : public engine::Scene {
public:
    static engine::RefPtr<SceneVideoPoker> create();
};
