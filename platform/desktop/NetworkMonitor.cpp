/*
 * Tracks each connection's state by its address, so that virtual time can slow down while an
 * answer is due.
 */
#include "NetworkMonitor.h"

#include <algorithm>

void NetworkMonitor::connecting(const void* connection) {
    State& state = _connections[connection];
    state.connecting = true;
    state.awaitingReply = false;
}

void NetworkMonitor::opened(const void* connection) { _connections[connection].connecting = false; }

void NetworkMonitor::sent(const void* connection) {
    // A later send restarts the window, and a single message received clears the wait however many
    // were sent.
    State& state = _connections[connection];
    state.awaitingReply = true;
    state.sentAt = RealClock::now();
}

void NetworkMonitor::received(const void* connection) { _connections[connection].awaitingReply = false; }

void NetworkMonitor::closed(const void* connection) { _connections.erase(connection); }

bool NetworkMonitor::busy() const {
    const RealClock::time_point now = RealClock::now();
    return std::any_of(_connections.begin(), _connections.end(), [now](const auto& entry) {
        const State& state = entry.second;
        // The time limit keeps a message that gets no reply from holding frames to real time for
        // good.
        return state.connecting || (state.awaitingReply && now - state.sentAt < kReplyWindow);
    });
}
