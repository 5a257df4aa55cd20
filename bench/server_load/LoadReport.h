#pragma once

#include "LatencyStats.h"

#include <string>
#include <vector>

// What all load clients found, gathered on the one thread they run on.
struct LoadReport {
    LatencyStats login; // from the first connection to the gate's acceptance
    LatencyStats enterRoom;
    LatencyStats heartbeat;
    LatencyStats chat; // until the sender's own line comes back from the room
    LatencyStats userInfo;
    int errors = 0;
    int finished = 0;
    std::vector<std::string> firstErrors;

    void error(const std::string& what) {
        ++errors;
        if (firstErrors.size() < 10)
            firstErrors.push_back(what);
    }
};
