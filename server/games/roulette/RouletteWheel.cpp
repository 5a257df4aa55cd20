/*
 * Draws 0 to kResults - 1 without modulo bias, then adds one for results numbered from 1.
 */
#include "server/games/roulette/RouletteWheel.h"

#include "server/games/roulette/RoulettePayTable.h"

#include <sodium.h>

namespace server {

int RouletteWheel::spin() { return static_cast<int>(randombytes_uniform(RoulettePayTable::kResults)) + 1; }

} // namespace server
