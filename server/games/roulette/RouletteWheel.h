#pragma once

namespace server {

// Where the ball comes to rest: one of the 38 result numbers, each equally likely, drawn from the
// operating system's cryptographic generator (libsodium, started by the program before any table
// exists), so that no player can predict a spin from the spins seen before.
class RouletteWheel {
public:
    static int spin();
};

} // namespace server
