#pragma once

#include "engine/base/Scene.h"

// The baccarat room.
class SceneBaccarat : public engine::Scene {
public:
    static engine::RefPtr<SceneBaccarat> create();
};
