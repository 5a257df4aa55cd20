#include "games/roulette/SceneRoulette.h"

engine::RefPtr<SceneRoulette> SceneRoulette::create() { return engine::RefPtr<SceneRoulette>(new SceneRoulette()); }
