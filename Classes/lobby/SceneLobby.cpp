#include "lobby/SceneLobby.h"

engine::RefPtr<SceneLobby> SceneLobby::create() { return engine::RefPtr<SceneLobby>(new SceneLobby()); }
