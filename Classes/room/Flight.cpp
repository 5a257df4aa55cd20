/*
 * Turns a flight into one action sequence run by the travelling node: optional wait, move,
 * optional rest, optional fade, then the landing callback. launch() makes a sprite and hands it to
 * send(), which also takes a node that already exists. Callers give world points; both methods
 * convert them to the parent's space, where node positions and MoveTo work.
 */
#include "room/Flight.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

#include <utility>
#include <vector>

namespace {

// A node without a parent gets the world point back unchanged.
engine::Vec2 inParentOf(const engine::Node* node, const engine::Vec2& world) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

} // namespace

void Flight::send(engine::Node* node, const engine::Vec2& to, const Times& times, Landed onLanded) {
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> stages;
    if (times.delay > 0)
        stages.push_back(engine::DelayTime::create(times.delay));
    stages.push_back(engine::MoveTo::create(times.travel, inParentOf(node, to)));
    if (times.rest > 0)
        stages.push_back(engine::DelayTime::create(times.rest));
    if (times.fade > 0)
        stages.push_back(engine::FadeOut::create(times.fade));
    // The node runs the sequence, so it outlives every stage that names it.
    stages.push_back(engine::CallFunc::create([node, onLanded = std::move(onLanded)] {
        if (onLanded)
            onLanded(node);
    }));
    node->runAction(engine::Sequence::create(std::move(stages)));
}

engine::Node* Flight::launch(const std::string& picture, engine::Node* layer, const engine::Vec2& from,
                             const engine::Vec2& to, const Times& times, Landed onLanded) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(layer->convertToNodeSpace(from));
    // Must come before send(), which converts the target through the sprite's parent.
    layer->addChild(sprite);
    send(sprite.get(), to, times, std::move(onLanded));
    return sprite.get();
}
