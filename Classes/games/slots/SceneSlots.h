#pragma once

#include "engine/base/Scene.h"

// The slots room.
class SceneSlots : public engine::Scene {
public:
    static engine::RefPtr<SceneSlots> create();
};
