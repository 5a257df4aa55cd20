/*
 * Creates the empty scene; with its constructor private, outside code uses create().
 */
#include "lobby/SceneShowhand.h"

engine::RefPtr<SceneShowhand> SceneShowhand::create() { return engine::RefPtr<SceneShowhand>(new SceneShowhand()); }
