#pragma once

#include <chrono>
#include <unordered_map>

// Whether the client is waiting on the network: a connection being made, or a packet sent
// that nothing has answered yet. The virtual clock slows to real time while it is, so that a
// server reply arrives after as much game time as it would on a phone, rather than after a
// time-out that a fast loop of frames ran down in a few milliseconds. Main thread only.
class NetworkMonitor {
public:
    using RealClock = std::chrono::steady_clock;
    // Packets that get no reply stop counting after this long.
    static constexpr std::chrono::milliseconds kReplyWindow{2000};

    void connecting(const void* connection);
    void opened(const void* connection);
    void sent(const void* connection);
    void received(const void* connection);
    void closed(const void* connection);

    bool busy() const;

private:
    struct State {
        bool connecting = false;
        bool awaitingReply = false;
        RealClock::time_point sentAt;
    };

    std::unordered_map<const void*, State> _connections;
};
