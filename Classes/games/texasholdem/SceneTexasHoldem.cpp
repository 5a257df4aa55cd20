#include "games/texasholdem/SceneTexasHoldem.h"

engine::RefPtr<SceneTexasHoldem> SceneTexasHoldem::create() { return engine::RefPtr<SceneTexasHoldem>(new SceneTexasHoldem()); }
