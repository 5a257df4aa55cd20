#pragma once

#include "LatencyStats.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// What the load clients of one thread found; the threads' reports are merged at the end.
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

    void merge(const LoadReport& other) {
        login.merge(other.login);
        enterRoom.merge(other.enterRoom);
        heartbeat.merge(other.heartbeat);
        chat.merge(other.chat);
        userInfo.merge(other.userInfo);
        others.insert(others.end(), other.others.begin(), other.others.end());
        lastLogin = std::max(lastLogin, other.lastLogin);
        errors += other.errors;
        finished += other.finished;
        for (const std::string& what : other.firstErrors) {
            if (firstErrors.size() < 10)
                firstErrors.push_back(what);
        }
    }

    void error(const std::string& what) {
        ++errors;
        if (firstErrors.size() < 10)
            firstErrors.push_back(what);
    }
};
