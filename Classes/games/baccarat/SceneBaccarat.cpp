#include "games/baccarat/SceneBaccarat.h"

engine::RefPtr<SceneBaccarat> SceneBaccarat::create() { return engine::RefPtr<SceneBaccarat>(new SceneBaccarat()); }
