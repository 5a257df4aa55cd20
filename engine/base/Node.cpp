/*
 * Keeps the node tree and turns position, scale, rotation and anchor into transforms. A parent
 * owns its children through _children, sorted by z-order, while _parent is a bare back pointer
 * that addChildHere, detachChild and the destructor keep in step. Ordinary children go to the
 * content holder; renderer children stay on the node itself and are passed over by lookup and by
 * the removeChild family. _running follows onEnter and onExit down the tree and decides whether
 * new actions and timers start paused. Those live in the director's services, registered under the
 * node's address.
 */
#include "engine/base/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <numbers>
#include <typeinfo>

namespace engine {

namespace {

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actionManager() { return Director::getInstance().getActionManager(); }

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Most nodes are never turned; their transform is worked out every frame, so the library's
// cosine and sine (exactly 1 and 0 at 0) are left out for them.
float cosineOf(float degrees) { return degrees == 0 ? 1.0f : std::cos(radians(degrees)); }
float sineOf(float degrees) { return degrees == 0 ? 0.0f : std::sin(radians(degrees)); }

} // namespace

RefPtr<Node> Node::create() { return RefPtr<Node>(new Node()); }

Node::Node() = default;

Node::~Node() {
    // A child that someone else still holds outlives this node, and its back pointer must not
    // dangle.
    for (auto& child : _children)
        child->_parent = nullptr;
    Director& director = Director::getInstance();
    // The services know this node by its address, so their entries have to go before the memory
    // does.
    director.getScheduler().unscheduleAllForTarget(this);
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
}

// ---- hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child)
        child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->_name = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "adding a null child");
    assert(child->_parent == nullptr && "a node has one parent");
    // With asserts compiled out, a null child or one that already has a parent is left alone.
    if (!child || child->_parent)
        return;
    contentHolder()->addChildHere(child, localZOrder);
}

void Node::addChildHere(Node* child, int localZOrder) {
    assert(child != this);
    if (!child || child->_parent || child == this)
        return;
    // Set before insertChild, which reads it to find the place.
    child->_localZOrder = localZOrder;
    insertChild(child);
    child->_parent = this;
    // A child added to a running node missed the tree's own onEnter, so it enters here. Its parent
    // is already set, which lets its handlers climb to the scene.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addRendererChild(Node* renderer, int localZOrder) {
    assert(renderer && !renderer->_parent);
    if (!renderer || renderer->_parent)
        return;
    // The mark hides the node from findContent, removeChild and removeAllChildrenWithCleanup.
    // addChildHere then puts it on this very node, without going through the content holder.
    renderer->_rendererChild = true;
    addChildHere(renderer, localZOrder);
}

void Node::removeRendererChild(Node* renderer) {
    if (!renderer || renderer->_parent != this)
        return;
    detachChild(indexOfChild(renderer), true);
}

// Follows getContentParent until a node names itself, so a panel that names an inner node passes
// its children on to it. The chain must end in such a node, or the loop would not stop.
Node* Node::contentHolder() const {
    Node* holder = const_cast<Node*>(this);
    for (Node* next = holder->getContentParent(); next != holder; next = holder->getContentParent())
        holder = next;
    return holder;
}

void Node::insertChild(Node* child) {
    // upper_bound goes past equal values, so the newest child comes last among its equals: z 0
    // added to -1, 0, 2 lands at index 2.
    auto position = std::upper_bound(_children.begin(), _children.end(), child->_localZOrder,
                                     [](int z, const RefPtr<Node>& n) { return z < n->_localZOrder; });
    _children.insert(position, RefPtr<Node>(child));
}

// Gives _children.size() for a node that is not in the list; callers either know the child is here
// or compare before using the index.
size_t Node::indexOfChild(const Node* child) const {
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child)
            return i;
    }
    return _children.size();
}

// Looks at direct children only, lowest z-order first. When several share a tag or name the first
// one is returned, and null when none fits.
Node* Node::findContent(const std::function<bool(const Node&)>& matches) const {
    for (const auto& child : contentHolder()->_children) {
        if (!child->_rendererChild && matches(*child))
            return child.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    return findContent([tag](const Node& child) { return child._tag == tag; });
}

Node* Node::getChildByName(const std::string& name) const {
    return findContent([&name](const Node& child) { return child._name == name; });
}

std::string Node::getDescription() const {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter. If it fails, the raw type
    // name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // Drops the qualifiers: "engine::LayerColor" becomes "LayerColor". As typeid sees the dynamic
    // type, a subclass reports its own name.
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    // Null when the topmost node is not a Scene, as in a tree that has not been attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->detachChild(_parent->indexOfChild(this), cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_rendererChild)
        return;
    Node* parent = child->_parent;
    // The child may sit on this node or have been passed on to the content holder; with any other
    // parent the call does nothing.
    if (parent == this || parent == contentHolder())
        parent->detachChild(parent->indexOfChild(child), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Node* holder = contentHolder();
    // Walks a copy of the references, because handlers run by detachChild may change the holder's
    // list. The parent check below skips children that such a handler has already moved or
    // removed.
    const std::vector<RefPtr<Node>> children = holder->_children;
    // Last first, as a stack unwinds.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->_rendererChild && (*child)->_parent == holder)
            holder->detachChild(holder->indexOfChild(child->get()), cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // The list may hold the last reference, and the child is still needed for its handlers and for
    // the writes at the end. Its parent pointer stays set until then, so onExit can still look up
    // the tree.
    RefPtr<Node> child = _children[index];
    if (_running)
        child->onExit();
    // Without cleanup the child keeps its actions and timers, paused by onExit, and they go on
    // when it is added to a running node again.
    if (cleanup)
        child->cleanup();
    // onExit may have changed the list; find the child again.
    const size_t now = indexOfChild(child.get());
    if (now < _children.size())
        _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(now));
    child->_parent = nullptr;
    // Cleared so that a former renderer child can come back as an ordinary one.
    child->_rendererChild = false;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    const size_t index = indexOfChild(child);
    if (index >= _children.size())
        return;
    // Holds the child between the erase and the insertion, when the list has no reference to it.
    // Even with an unchanged z-order, the child moves behind its equals in the list.
    RefPtr<Node> keep = _children[index];
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_localZOrder = localZOrder;
    insertChild(child);
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) { _position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { _scaleX = scaleX; }
void Node::setScaleY(float scaleY) { _scaleY = scaleY; }
void Node::setRotation(float degrees) { _rotation = degrees; }

void Node::setRotation3D(const Vec3& degrees) {
    _rotationX3D = degrees.x;
    _rotationY3D = degrees.y;
    setRotation(degrees.z);
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    // A tilt about the vertical axis seen head-on shortens the node horizontally by cos(angle).
    const float sx = _scaleX * cosineOf(_rotationY3D);
    // A tilt about the horizontal axis shortens the height in the same way: at 60 degrees it is
    // halved.
    const float sy = _scaleY * cosineOf(_rotationX3D);
    const float c = cosineOf(_rotation);
    const float s = sineOf(_rotation);
    AffineTransform t;
    // Positive degrees turn clockwise with y up: at 90 degrees and scale 1 the point (1, 0) goes
    // to (0, -1).
    t.a = c * sx;
    t.b = -s * sx;
    t.c = s * sy;
    t.d = c * sy;
    const Vec2 anchor = getAnchorPointInPoints();
    // Chooses the offset that puts the anchor exactly at _position. A 100x50 node anchored at its
    // centre, with scale 2, no rotation and position (200, 100), gets tx = 200 - 2 * 50 = 100 and
    // ty = 100 - 2 * 25 = 50.
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, and the order matters: concat is called on the ancestor's transform with
    // the inner one as its argument.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
// These two measure node points from the anchor instead of the lower-left corner: in a 100x50 node
// anchored at its centre, (0, 0) here means (50, 25) in node space.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// The box is in the parent's coordinates and covers this node's own content size, without its
// children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, _contentSize.width, _contentSize.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0, 0, _contentSize.width, _contentSize.height});
}

// ---- visibility, colour, opacity ----

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible)
            return false;
    }
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's own, and the climb ends at the first parent that
    // does not cascade.
    if (!_parent || !_parent->_cascadeOpacity)
        return _opacity;
    // Computed in int, so the product cannot overflow: 128 under a parent showing 128 gives 16384
    // / 255 = 64, and a parent at 255 changes nothing.
    return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!_parent || !_parent->_cascadeColor)
        return _color;
    // Each channel is scaled like the opacity: 200 under a parent showing 51 gives 40.
    const Color3B p = _parent->getDisplayedColor();
    return {static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
            static_cast<uint8_t>(_color.b * p.b / 255)};
}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their handlers is entered by
    // addChildHere. The loop walks a copy and does not enter that child a second time.
    _running = true;
    for (const auto& child : std::vector<RefPtr<Node>>(_children))
        child->onEnter();
    // Starts the actions, timers and listeners that were set up, paused, before the node entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    for (const auto& child : std::vector<RefPtr<Node>>(_children))
        child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit: a child that removes itself from its onExit is then not
    // sent another one by detachChild.
    _running = false;
    for (const auto& child : std::vector<RefPtr<Node>>(_children))
        child->onExit();
}

// Drops actions, timers and the per-frame update down the whole subtree. Touch listeners are left
// registered; the destructor removes those that remain.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (const auto& child : std::vector<RefPtr<Node>>(_children))
        child->cleanup();
}

void Node::pause() {
    // Pauses this node alone; onExit reaches the children by calling theirs.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    Director::getInstance().getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    Director::getInstance().getEventDispatcher().resumeEventListenersForTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    assert(action);
    // Paused if the node has not entered yet, so the action waits for the resume in onEnter.
    actionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// ---- timers ----

void Node::schedule(TimerCallback callback, const std::string& key) { schedule(std::move(callback), 0, key); }

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
}

// The other schedule forms and scheduleOnce end up here, so the rule that a node outside the
// running tree gets its timers paused holds for them all.
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllTimersForTarget(this); }

void Node::scheduleUpdate(int priority) {
    // The closure holds a bare pointer to this node, so the entry must not outlive it; cleanup and
    // the destructor both take it out.
    scheduler().scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

} // namespace engine
