/*
 * Offers a new touch to the ordered listeners until one swallows it, remembers which of them
 * accepted, and sends the later phases to those owners alone. _touches and _claims hold the live
 * touch and its owners by touch id, from begin until follow sees it end or be cancelled. Listeners
 * point at their nodes without owning them, so a node has to drop its listeners before it dies.
 * Dispatch works on copied lists and checks each listener's flags just before calling it.
 */
#include "engine/base/EventDispatcher.h"

#include "engine/base/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

using DrawOrder = std::unordered_map<const Node*, size_t>;

// Numbers nodes in drawing order: children below zero, the node, then the other children.
void numberInDrawOrder(const Node* node, DrawOrder& order) {
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by local z-order, as Node::insertChild keeps them, so the
    // negative ones lead the list.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order);
    // The map's size is the next free number: with children at z -1 and 2, the first gets 0, the
    // node 1 and the second 2.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), order);
}

const Node* rootOf(const Node* node) {
    while (node->getParent())
        node = node->getParent();
    return node;
}

} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListenerTouchOneByOne> listener, Node* node) {
    assert(listener && node && !listener->_registered);
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    // A node that has not entered yet starts with its listener paused; Node::onEnter resumes it.
    listener->_paused = !node->isRunning();
    _listeners.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListenerTouchOneByOne> listener, int priority) {
    // Priority 0 would put the listener on the scene-graph branch of orderedListeners, which needs
    // a node, and this one has none.
    assert(listener && priority != 0 && !listener->_registered);
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    _listeners.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (!listener || !listener->_registered)
        return;
    // The fields are written before the erase, which may release the last reference. A dispatch
    // still holding its own copy of the list sees the cleared flag and skips the listener.
    listener->_registered = false;
    listener->_node = nullptr;
    std::erase_if(_listeners, [listener](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    // Collected first, because removeEventListener erases from _listeners and would upset a loop
    // over it.
    std::vector<RefPtr<EventListenerTouchOneByOne>> gone;
    for (const auto& l : _listeners) {
        if (l->_node == node)
            gone.push_back(l);
    }
    for (const auto& l : gone)
        removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    for (const auto& l : _listeners) {
        l->_registered = false;
        l->_node = nullptr;
    }
    _listeners.clear();
    // Live touches are forgotten as well, so their later phases find no entry in follow and are
    // dropped.
    _claims.clear();
    _touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
    for (const auto& l : _listeners) {
        if (l->_node == node)
            l->_paused = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
    for (const auto& l : _listeners) {
        if (l->_node == node)
            l->_paused = false;
    }
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::orderedListeners() const {
    std::vector<RefPtr<EventListenerTouchOneByOne>> before, graph, after;
    DrawOrder drawOrder;
    for (const auto& l : _listeners) {
        if (l->_fixedPriority < 0) {
            before.push_back(l);
        } else if (l->_fixedPriority > 0) {
            after.push_back(l);
        } else {
            graph.push_back(l);
            // Nodes may hang in separate trees. Each tree is numbered once, and its numbers go on
            // from those of the tree before.
            const Node* root = rootOf(l->_node);
            if (!drawOrder.count(root))
                numberInDrawOrder(root, drawOrder);
        }
    }
    auto byPriority = [](const auto& a, const auto& b) { return a->_fixedPriority < b->_fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The highest draw number is drawn last, hence in front, and comes first here. Stable sorting
    // keeps listeners on the same node in the order they were added.
    std::stable_sort(graph.begin(), graph.end(),
                     [&](const auto& a, const auto& b) { return drawOrder[a->_node] > drawOrder[b->_node]; });

    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(Phase phase, int touchId, const Vec2& location) {
    if (!_enabled)
        return;
    if (phase == Phase::Began) {
        begin(touchId, location);
    } else {
        follow(phase, touchId, location);
    }
}

void EventDispatcher::begin(int touchId, const Vec2& location) {
    _touches[touchId] = std::make_unique<Touch>(touchId, location);
    Touch* touch = _touches[touchId].get();
    // Beginning other touch ids from a handler leaves this reference valid, since map insertions
    // do not move entries.
    auto& claims = _claims[touchId];
    claims.clear();
    for (const auto& l : orderedListeners()) {
        // Tested at the listener's turn, since a handler called earlier in this loop may have
        // removed, paused or disabled it.
        if (!l->_registered || l->_paused || !l->_enabled || !l->onTouchBegan)
            continue;
        if (l->_node && !l->_node->isRunning())
            continue;
        if (!l->onTouchBegan(touch))
            continue;
        claims.push_back(l);
        if (l->_swallow)
            break;
    }
}

void EventDispatcher::follow(Phase phase, int touchId, const Vec2& location) {
    auto touchIt = _touches.find(touchId);
    if (touchIt == _touches.end())
        return;
    // Keep the touch alive through the handlers even if a handler starts a new touch.
    std::unique_ptr<Touch> finishing;
    Touch* touch = touchIt->second.get();
    touch->moveTo(location);
    // Copied, because the entry is erased below for a finished touch.
    const auto owners = _claims[touchId];
    // A finished touch leaves both maps before its handlers run, so a handler that begins the same
    // id gets a fresh entry that nothing here erases.
    if (phase != Phase::Moved) {
        finishing = std::move(touchIt->second);
        _touches.erase(touchIt);
        _claims.erase(touchId);
    }
    for (const auto& l : owners) {
        // _enabled is looked at in begin only: an owner disabled in mid-touch still gets the
        // remaining phases, while a paused or removed one does not.
        if (!l->_registered || l->_paused)
            continue;
        const auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                              : phase == Phase::Ended ? l->onTouchEnded
                                                      : l->onTouchCancelled;
        if (handler)
            handler(touch);
    }
}

} // namespace engine
