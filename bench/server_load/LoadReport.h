#pragma once

#include "LatencyStats.h"

#include <chrono>
#include <string>
#include <vector>

// What all load clients found, gathered on the one thread they run on.
struct LoadReport {
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point sent;
        Clock::duration latency;
    };

    LatencyStats login; // from the first connection to the gate's acceptance
    LatencyStats enterRoom;
    LatencyStats heartbeat;
    LatencyStats chat; // until the sender's own line comes back from the room
    LatencyStats userInfo;
    // Every request but the logins, with the moment it was sent.
    std::vector<Sample> others;
    Clock::time_point lastLogin;
    int errors = 0;
    int finished = 0;
    std::vector<std::string> firstErrors;

    void error(const std::string& what) {
        ++errors;
        if (firstErrors.size() < 10)
            firstErrors.push_back(what);
    }
};
