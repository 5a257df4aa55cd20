#pragma once

#include <string>

// The writes of one video poker hand (the stake, the jackpot's share and the dealt deck; then
// the payout, the experience, the achievements, the result row and the end of the round) done
// with bare SQLite on the server's schema, one hand per commit, in WAL mode with full syncs.
class BareHands {
public:
    // Hands per second over `seconds`; negative when the database cannot be set up.
    static double run(const std::string& path, double seconds);
};
