// A headless run of the engine: one scene, a few actions and a timer over one virtual second,
// printing what ran and when. It shows that the frame loop, scheduler and actions work here.

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/testing/HeadlessHost.h"

#include <cstdio>

using namespace engine;

int main() {
    HeadlessHost host;
    auto scene = Scene::create();
    auto node = Node::create();
    node->setName("Logo");
    node->setOpacity(0);
    scene->addChild(node);
    host.run(scene);

    auto report = [&](const char* what) {
        std::printf("%6.3f s  frame %3llu  %-28s position (%.1f, %.1f) opacity %u\n", host.clock().now(),
                    static_cast<unsigned long long>(host.director().getTotalFrames()), what, node->getPositionX(),
                    node->getPositionY(), node->getOpacity());
    };
    report("scene running");
    node->runAction(Sequence::create({
        Spawn::create({MoveTo::create(0.5f, {320, 480}), FadeIn::create(0.5f)}),
        CallFunc::create([&] { report("moved and faded in"); }),
        DelayTime::create(0.25f),
        CallFunc::create([&] { report("waited a quarter second"); }),
    }));
    node->schedule([&](float) { report("timer (every 0.4 s)"); }, 0.4f, "tick");

    host.advance(1.0);
    report("one second done");
    return node->getNumberOfRunningActions() == 0 ? 0 : 1;
}
