#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"

#include <string>
#include <vector>

namespace engine {

// Owns the director for one test: a manual clock, fixed 1/60 s frames, touches injected at a
// point or on a node found by its name path. Everything is reset when the host goes away.
class HeadlessHost {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit HeadlessHost(Size frameSize = {640, 960});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Director& director() { return _director; }
    ManualClock& clock() { return *_clock; }
    // A fresh recording audio backend, installed for this host.
    RecordingAudioBackend& audio() { return _audio; }
    Scene* scene() const { return _director.getRunningScene(); }

    // Runs whole frames until `seconds` of virtual time have passed.
    void advance(double seconds);
    void frame();
    // Runs the given scene and one frame, so that it has entered.
    void run(Scene* scene);
    template <class T>
    void run(const RefPtr<T>& scene) {
        run(static_cast<Scene*>(scene.get()));
    }

    // Name paths: names from the running scene down, separated by "/"; unnamed nodes in
    // between are skipped and any suffix that is unique is enough ("Panel/BtnOk", "BtnOk").
    Node* find(const std::string& namePath) const;
    std::vector<Node*> findAll(const std::string& namePath) const;

    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(const Vec2& point, int id = 0);
    void tap(const Vec2& point);
    // Taps the centre of the node's world box; false when it is missing or hidden.
    bool tapPath(const std::string& namePath);
    static Vec2 centreOf(const Node& node);

private:
    Director& _director;
    ManualClock* _clock;
    RecordingAudioBackend& _audio;
};

} // namespace engine
