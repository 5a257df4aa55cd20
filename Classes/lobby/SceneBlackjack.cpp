/*
 * Hands out a new, otherwise plain scene already held by a RefPtr.
 */
#include "lobby/SceneBlackjack.h"

engine::RefPtr<SceneBlackjack> SceneBlackjack::create() { return engine::RefPtr<SceneBlackjack>(new SceneBlackjack()); }
