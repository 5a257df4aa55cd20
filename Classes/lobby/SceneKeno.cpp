/*
 * Hands out a new, otherwise plain scene already held by a RefPtr.
 */
#include "lobby/SceneKeno.h"

engine::RefPtr<SceneKeno> SceneKeno::create() { return engine::RefPtr<SceneKeno>(new SceneKeno()); }
