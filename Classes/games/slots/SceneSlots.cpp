#include "games/slots/SceneSlots.h"

engine::RefPtr<SceneSlots> SceneSlots::create() { return engine::RefPtr<SceneSlots>(new SceneSlots()); }
