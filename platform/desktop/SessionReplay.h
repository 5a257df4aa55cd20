#pragma once

#include "Recording.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

class AutomationDriver;
class FrameRunner;
class ReplayWebSocket;

// Plays a recorded session back into the client, frame for frame on the virtual clock: the
// server's packets and connection events at the frames they came, the driver's touches and
// typing between the frames they came between. It checks on the way that the client opens
// what it opened and sends what it sent, at the same frames, that each command finds the
// screen it found and succeeds or fails as it did, and at the end that the last scene is the
// one recorded. The first difference stops the replay and is what it reports.
class SessionReplay : public std::enable_shared_from_this<SessionReplay> {
public:
    SessionReplay(std::string path, Recording recording);

    const Recording& recording() const { return _recording; }

    // True when the whole session played back as recorded.
    bool run(FrameRunner& frames, AutomationDriver& driver);
    // The first difference, naming the recording's line; empty while there is none.
    const std::string& difference() const { return _difference; }
    // What was played back, for the line a successful replay prints.
    std::string summary() const;

    // The sockets' side. `connect` answers the recording's number for the connection, or 0
    // when the client opens what the recording does not.
    int connect(ReplayWebSocket& socket, const std::string& url);
    void sent(int connection, const std::string& url, std::span<const std::uint8_t> packet);
    void disconnect(int connection);

private:
    using Index = std::size_t;

    bool step(FrameRunner& frames, AutomationDriver& driver);
    bool reached(long frame, FrameRunner& frames);
    void queue(const Recording::Event& event);
    void finish(const Recording::Event& end);
    void replayCommand(const Recording::Event& event, AutomationDriver& driver);
    void post(Index index);
    void deliver(Index index);
    void checkScene(const Recording::Event& event, const char* when);
    // The next thing the recording has the client do (open or send), or null when none is left.
    const Recording::Event* nextExpected();
    void checkOverdue();
    void diverge(const std::string& difference);

    long frameOf(double seconds) const;
    long currentFrame() const;

    std::string _path;
    Recording _recording;
    double _frameInterval = 0;
    Index _cursor = 0;
    Index _expected = 0;
    std::map<int, ReplayWebSocket*> _sockets;
    std::string _difference;
    int _received = 0;
    int _sent = 0;
    int _commands = 0;
};
