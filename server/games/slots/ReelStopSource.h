#pragma once

#include "server/games/slots/SlotsReelStrips.h"

namespace server {

// Where the slot machine gets the stops of every spin, one per reel, each below its strip's
// length.
class ReelStopSource {
public:
    virtual ~ReelStopSource() = default;
    virtual SlotsReelStrips::Stops next() = 0;
};

} // namespace server
