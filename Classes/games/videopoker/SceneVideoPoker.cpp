#include "games/videopoker/SceneVideoPoker.h"

engine::RefPtr<SceneVideoPoker> SceneVideoPoker::create() { return engine::RefPtr<SceneVideoPoker>(new SceneVideoPoker()); }
