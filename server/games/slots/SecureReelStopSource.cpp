/*
 * Fills one stop per reel, each from 0 to its own strip's length minus one, without modulo bias.
 */
#include "server/games/slots/SecureReelStopSource.h"

#include <sodium.h>

namespace server {

SlotsReelStrips::Stops SecureReelStopSource::next() {
    SlotsReelStrips::Stops stops{};
    for (int reel = 0; reel < SlotsPayTable::kReels; ++reel)
        stops[reel] = randombytes_uniform(SlotsReelStrips::length(reel));
    return stops;
}

} // namespace server
