/*
 * Hands out a new, otherwise plain scene already held by a RefPtr.
 */
#include "lobby/SceneCraps.h"

engine::RefPtr<SceneCraps> SceneCraps::create() { return engine::RefPtr<SceneCraps>(new SceneCraps()); }
