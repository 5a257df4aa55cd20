/*
 * Drives the shared director by hand: frame() steps the manual clock and runs one main loop, and
 * advance() and run() are built on it. Touches go straight to the event dispatcher without running
 * a frame, so a test that wants to see their effect on later frames has to step them itself. Since
 * the director is one shared instance, reset both when a host is made and when it goes, two hosts
 * must not be alive together.
 */
#include "engine/testing/HeadlessHost.h"

#include "engine/base/NamePath.h"

#include <cmath>

namespace engine {

HeadlessHost::HeadlessHost(Size frameSize)
    : _director(Director::getInstance()), _audio(RecordingAudioBackend::install()) {
    auto clock = std::make_unique<ManualClock>();
    // Taken before the move hands the clock to the director; this pointer does not own it.
    _clock = clock.get();
    _director.reset();
    _director.setClock(std::move(clock));
    _director.setFrameSize(frameSize);
    _director.setDesignResolutionSize(640, 960, ResolutionPolicy::FixedHeight);
}

HeadlessHost::~HeadlessHost() { _director.reset(); }

void HeadlessHost::frame() {
    _clock->advance(kFrame);
    _director.mainLoop();
}

void HeadlessHost::advance(double seconds) {
    // Part frames round up: 0.02 s is 1.2 frames and runs 2. The small subtraction keeps a
    // rounding error just above 30 from running a 31st, and zero or negative time runs none.
    const auto frames = static_cast<long>(std::ceil(seconds / kFrame - 1e-9));
    for (long i = 0; i < frames; ++i)
        frame();
}

void HeadlessHost::run(Scene* scene) {
    _director.replaceScene(scene);
    frame();
}

std::vector<Node*> HeadlessHost::findAll(const std::string& namePath) const {
    return NamePath::findAll(scene(), namePath);
}

Node* HeadlessHost::find(const std::string& namePath) const {
    const auto found = findAll(namePath);
    return found.empty() ? nullptr : found.front();
}

void HeadlessHost::touchBegan(const Vec2& p, int id) {
    _director.getEventDispatcher().dispatchTouch(EventDispatcher::Phase::Began, id, p);
}
void HeadlessHost::touchMoved(const Vec2& p, int id) {
    _director.getEventDispatcher().dispatchTouch(EventDispatcher::Phase::Moved, id, p);
}
void HeadlessHost::touchEnded(const Vec2& p, int id) {
    _director.getEventDispatcher().dispatchTouch(EventDispatcher::Phase::Ended, id, p);
}
void HeadlessHost::touchCancelled(const Vec2& p, int id) {
    _director.getEventDispatcher().dispatchTouch(EventDispatcher::Phase::Cancelled, id, p);
}

void HeadlessHost::tap(const Vec2& point) {
    touchBegan(point);
    touchEnded(point);
}

Vec2 HeadlessHost::centreOf(const Node& node) {
    const Rect box = node.getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

bool HeadlessHost::tapPath(const std::string& namePath) {
    Node* node = find(namePath);
    if (!node || !node->isVisibleInTree())
        return false;
    tap(centreOf(*node));
    return true;
}

} // namespace engine
