#pragma once

#include "server/games/slots/ReelStopSource.h"

namespace server {

// Stops drawn from the operating system's cryptographic generator (libsodium, started by the
// program before any table exists), uniform over each strip, so that no spin can be foretold
// from the spins before it.
class SecureReelStopSource : public ReelStopSource {
public:
    SlotsReelStrips::Stops next() override;
};

} // namespace server
