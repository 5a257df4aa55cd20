/*
 * Runs a recorded session again and stops at the first difference. Two positions move through the
 * same events: _cursor, which run advances as it queues server events, gives commands and checks
 * the end, and _expected, which moves over the Open and Sent events as the client itself does
 * them. Times are compared as frame numbers. The client's sockets call connect, sent and
 * disconnect from within the frames that run executes, and any mismatch goes through diverge,
 * whose text ends the loop.
 */
#include "SessionReplay.h"

// SessionReplay
//   the run
//   the client's side: connections and packets
//   checks

#include "AutomationDriver.h"
#include "FrameRunner.h"
#include "PacketRecorder.h"
#include "ReplayWebSocket.h"
#include "SceneHash.h"

#include "engine/base/Director.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using Kind = Recording::Kind;

// Three decimals, rounded: 12.3456 becomes "12.346 s".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << seconds << " s";
    return text.str();
}

double now() { return engine::Director::getInstance().getClock().now(); }

// Counting the header's eight bytes.
std::size_t firstDifferentByte(const std::vector<std::uint8_t>& one, const std::vector<std::uint8_t>& other) {
    // Stops at the end of the shorter packet, so if one is the beginning of the other the result
    // is the shorter one's length. Counted from 0.
    const auto [at, unused] = std::mismatch(one.begin(), one.end(), other.begin(), other.end());
    return static_cast<std::size_t>(at - one.begin());
}

} // namespace

SessionReplay::SessionReplay(std::string path, Recording recording)
    : _path(std::move(path)), _recording(std::move(recording)) {}

// ---- the run ----

bool SessionReplay::run(FrameRunner& frames, AutomationDriver& driver) {
    // Has to be set before the first step, as frameOf divides by it.
    _frameInterval = engine::Director::getInstance().getAnimationInterval();
    while (_difference.empty() && _cursor < _recording.events().size() && step(frames, driver)) {
        if (frames.quitRequested())
            diverge("the replay was stopped at " + secondsText(now()));
    }
    return _difference.empty();
}

// False once the end has been checked.
bool SessionReplay::step(FrameRunner& frames, AutomationDriver& driver) {
    const Recording::Event& event = _recording.events()[_cursor];
    const long frame = frameOf(event.time);
    switch (event.kind) {
    case Kind::Open:
    case Kind::Sent:
        // The client's own doings: compared when it does them.
        ++_cursor;
        return true;
    // An event of frame 10 is queued while the replay stands at frame 9, and the next frame's task
    // queue delivers it. Several events of one frame are queued one after another, in the file's
    // order, with no frame run between them.
    case Kind::Opened:
    case Kind::Received:
    case Kind::Error:
    case Kind::Closed:
        // Queued before the frame whose task queue took it in the recording.
        if (reached(frame - 1, frames))
            queue(event);
        return true;
    case Kind::Command:
        if (reached(frame, frames)) {
            replayCommand(event, driver);
            ++_cursor;
        }
        return true;
    case Kind::End:
        if (!reached(frame, frames))
            return true;
        finish(event);
        return false;
    }
    return false;
}

// Whether the replay stands at the frame; if not, it runs the next one.
bool SessionReplay::reached(long frame, FrameRunner& frames) {
    if (frame <= currentFrame())
        return true;
    // Runs a single frame and answers false even if that was the one wanted. The cursor stays, so
    // run comes back to the same event, after looking for a difference or a request to quit.
    frames.runFrame();
    checkOverdue();
    return false;
}

void SessionReplay::queue(const Recording::Event& event) {
    // Posting it now would deliver it a frame late or more. At frame 9 an event of frame 10 is in
    // time, one of frame 9 is not.
    if (frameOf(event.time) <= currentFrame()) {
        diverge(event.describe() + " belongs to a frame the replay has passed: the recording is out of order");
        return;
    }
    post(_cursor++);
}

void SessionReplay::finish(const Recording::Event& end) {
    // Asked before the scene is compared: a packet that was never sent says more than the changed
    // screen it may have led to.
    if (const Recording::Event* missing = nextExpected())
        diverge("the replay ended without the client doing what the recording has: " + missing->describe());
    else
        checkScene(end, "at");
}

void SessionReplay::replayCommand(const Recording::Event& event, AutomationDriver& driver) {
    // The recorded fingerprint is of the scene the command met, so it is checked first; on another
    // screen the command is not given at all.
    checkScene(event, "before");
    if (!_difference.empty())
        return;
    // An answer that is not a JSON object counts as a failure. The outcome has to match either
    // way: a command that failed in the recording must fail again.
    const auto answer = nlohmann::json::parse(driver.execute(event.command.dump()), nullptr, false);
    const bool ok = answer.is_object() && answer.value("ok", false);
    ++_commands;
    if (ok == event.ok)
        return;
    if (ok) {
        diverge(event.describe() + " succeeded in the replay and failed in the recording");
    } else {
        const std::string why = answer.is_object() ? answer.value("error", "") : "no answer";
        diverge(event.describe() + " failed in the replay (" + why + ") and succeeded in the recording");
    }
}

void SessionReplay::post(Index index) {
    // The task may still be waiting when the replay is gone, so it holds only a weak reference.
    // This needs the replay to be owned by a shared_ptr; otherwise the lock fails and the event is
    // dropped.
    std::weak_ptr<SessionReplay> self = weak_from_this();
    engine::Director::getInstance().performInMainThread([self, index] {
        if (const auto replay = self.lock())
            replay->deliver(index);
    });
}

void SessionReplay::deliver(Index index) {
    // A task posted earlier, or the client's answer to it, may have found a difference since this
    // one was queued.
    if (!_difference.empty())
        return;
    const Recording::Event& event = _recording.events()[index];
    const auto socket = _sockets.find(event.connection);
    if (socket == _sockets.end()) {
        diverge(event.describe() + ": the client had closed that connection by then");
        return;
    }
    _received += event.kind == Kind::Received;
    socket->second->feed(event);
}

std::string SessionReplay::summary() const {
    const std::vector<Recording::Event>& events = _recording.events();
    // Takes the last scene from the recording, not from the screen, so the text holds only after
    // run has returned true.
    const std::string last = events.empty() ? std::string() : events.back().scene;
    return std::to_string(_received) + " packets in, " + std::to_string(_sent) + " out, " + std::to_string(_commands) +
           " commands, " + secondsText(now()) + ", ending on " + last + " as recorded";
}

// ---- the client's side: connections and packets ----

int SessionReplay::connect(ReplayWebSocket& socket, const std::string& url) {
    // After the first difference nothing more is compared. 0 tells the socket that it has no
    // connection.
    if (!_difference.empty())
        return 0;
    // The client has to open its connections and send its packets in the recorded order, so only
    // the next such event is looked at.
    const Recording::Event* expected = nextExpected();
    const std::string did = "the client opened " + url + " at " + secondsText(now());
    if (!expected || expected->kind != Kind::Open || expected->url != url) {
        diverge(did + "; the recording has " + (expected ? expected->describe() : std::string("nothing more")));
        return 0;
    }
    if (frameOf(expected->time) != currentFrame()) {
        diverge(did + "; the recording has it at " + secondsText(expected->time) + " (line " +
                std::to_string(expected->line) + ")");
        return 0;
    }
    ++_expected;
    // Filed under the recording's number, by which deliver finds the socket. The pointer does not
    // own it; the socket takes itself out through disconnect.
    _sockets[expected->connection] = &socket;
    return expected->connection;
}

void SessionReplay::sent(int connection, const std::string& url, std::span<const std::uint8_t> packet) {
    if (!_difference.empty())
        return;
    // The recording keeps packets with their secrets blanked, so the client's packet is treated
    // the same way before the two are compared.
    const std::vector<std::uint8_t> kept = PacketRecorder::withoutSecrets(packet);
    const Recording::Event* expected = nextExpected();
    const std::string did =
        "the client sent " + Recording::packetName(kept) + " to " + url + " at " + secondsText(now());
    if (!expected || expected->kind != Kind::Sent || expected->connection != connection) {
        diverge(did + "; the recording has " + (expected ? expected->describe() : std::string("nothing more")));
        return;
    }
    // With the same ids and code, the message gives the first byte that differs; otherwise naming
    // both packets is enough.
    if (expected->packet != kept) {
        const bool sameHeader = Recording::packetName(expected->packet) == Recording::packetName(kept);
        const std::string which =
            sameHeader ? " (from byte " + std::to_string(firstDifferentByte(expected->packet, kept)) + " on)" : "";
        diverge(did + (sameHeader ? " with another body than " : "; the recording has ") + expected->describe() +
                which);
        return;
    }
    // Checked last, so that only the right packet at the wrong time is reported as a matter of
    // timing.
    if (frameOf(expected->time) != currentFrame()) {
        diverge(did + "; the recording has it at " + secondsText(expected->time) + " (line " +
                std::to_string(expected->line) + ")");
        return;
    }
    ++_expected;
    ++_sent;
}

void SessionReplay::disconnect(int connection) { _sockets.erase(connection); }

// ---- checks ----

void SessionReplay::checkScene(const Recording::Event& event, const char* when) {
    const SceneHash::Print print = SceneHash::ofRunningScene();
    // Another scene is reported by name alone; comparing node by node helps only within the same
    // scene.
    if (print.scene != event.scene) {
        diverge(std::string(when) + " " + event.describe() + " the scene is " + print.scene + ", recorded " +
                event.scene);
        return;
    }
    if (print.hash != event.hash) {
        diverge(std::string(when) + " " + event.describe() + " " + print.scene +
                " shows something else than it did in the recording: " + SceneHash::firstDifference(event.nodes));
    }
}

const Recording::Event* SessionReplay::nextExpected() {
    const std::vector<Recording::Event>& events = _recording.events();
    // Passes over what the server or the driver did. Calling it again without moving _expected
    // gives the same event.
    while (_expected < events.size() && events[_expected].kind != Kind::Open && events[_expected].kind != Kind::Sent)
        ++_expected;
    return _expected < events.size() ? &events[_expected] : nullptr;
}

void SessionReplay::checkOverdue() {
    const Recording::Event* expected = nextExpected();
    // An event of the current frame is not overdue yet: a command given after that frame has run
    // can still make the client send, with the clock unchanged.
    if (_difference.empty() && expected && frameOf(expected->time) < currentFrame()) {
        diverge("by " + secondsText(now()) +
                " the client had not done what the recording has: " + expected->describe());
    }
}

void SessionReplay::diverge(const std::string& difference) {
    // Keeps the first difference, as later ones are often only its consequences. A text that is
    // not empty is also the sign to stop that the other methods look at.
    if (_difference.empty())
        _difference = _path + ": " + difference;
}

// Rounds to the nearest frame, because recorded times may be slightly off: at 0.02 s a frame,
// 0.0599 s is 2.995 frames and counts as frame 3, where cutting off would give 2.
long SessionReplay::frameOf(double seconds) const { return std::lround(seconds / _frameInterval); }

long SessionReplay::currentFrame() const { return frameOf(now()); }
