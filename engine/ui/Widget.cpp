/*
 * Turns raw touches into the phases a UI element reacts to, and keeps its state flags and layout
 * animations. Enabling touch registers a listener whose handlers share one order: the widget
 * ancestors see a phase first, then the widget's own hook, then the user callback. That order lets
 * an ancestor call yieldTouch in time, after which the touch ends as CANCELED. The state setters
 * call onStateChanged only when a flag really changes, so subclasses redraw from one place.
 */
#include "engine/ui/Widget.h"

#include "engine/2d/ClippingNode.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/ui/LayoutAnimation.h"

namespace engine::ui {

namespace {

EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

} // namespace

RefPtr<Widget> Widget::create() { return RefPtr<Widget>(new Widget()); }

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget::~Widget() {
    // bind gave each animation a pointer to this widget, and others may still hold the animation,
    // so the tie is cut before the widget goes.
    for (const auto& animation : _animations)
        animation->unbind();
    if (_touchListener)
        dispatcher().removeEventListener(_touchListener.get());
}

// ---- touch ----

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    if (!enabled) {
        dispatcher().removeEventListener(_touchListener.get());
        _touchListener.reset();
        // With the listener gone no later phase would take the pressed look off.
        setHighlighted(false);
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    // The handlers capture a bare this, which is why the destructor has to remove the listener.
    _touchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    _touchListener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    _touchListener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    _touchListener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    dispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::boxContains(const Node& node, const Vec2& worldPoint) {
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    const Size& size = node.getContentSize();
    // Edges count as inside: in a 100 x 40 box the local point (100, 40) hits and (100.5, 40)
    // misses.
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Clipping panels clip through clipping nodes, so one walk covers both.
    return boxContains(*this, worldPoint) && ClippingNode::isVisibleThroughClipping(this, worldPoint);
}

bool Widget::claims(const Vec2& worldPoint) const {
    return _touchEnabled && _enabled && isVisibleInTree() && hitTest(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch) {
    const Vec2 point = touch->getLocation();
    if (!claims(point))
        return false;
    // Ancestors, the hook and the callback may drop references to this widget; this one keeps it
    // alive until the handler returns.
    const RefPtr<Widget> keepAlive(this);
    // Reset before the ancestors are told, or a yield made during BEGAN would be lost.
    _touchYielded = false;
    _touchBeganPosition = _touchMovePosition = point;
    setHighlighted(true);
    handToAncestors(TouchEventType::BEGAN, touch);
    onTouchPhase(TouchEventType::BEGAN, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    _touchMovePosition = touch->getLocation();
    // Ancestors go first: if a container takes the drag over in this call, the highlight is not
    // switched back on below.
    handToAncestors(TouchEventType::MOVED, touch);
    if (!_touchYielded)
        setHighlighted(hitTest(_touchMovePosition));
    onTouchPhase(TouchEventType::MOVED, touch);
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    handToAncestors(TouchEventType::ENDED, touch);
    // Enabled and visible are tested again because either may have changed since BEGAN.
    const bool inside = !_touchYielded && _enabled && isVisibleInTree() && hitTest(_touchEndPosition);
    finishTouch(inside ? TouchEventType::ENDED : TouchEventType::CANCELED, touch);
}

void Widget::onTouchCancelled(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    handToAncestors(TouchEventType::CANCELED, touch);
    finishTouch(TouchEventType::CANCELED, touch);
}

void Widget::finishTouch(TouchEventType type, Touch* touch) {
    setHighlighted(false);
    onTouchPhase(type, touch);
    report(type);
}

void Widget::report(TouchEventType type) {
    if (!_touchCallback)
        return;
    // The callback may replace itself or drop the last other reference to this widget.
    const TouchCallback callback = _touchCallback;
    callback(this, type);
}

Widget* Widget::widgetAncestor() const {
    // Plain nodes in between, such as a clipping node, are skipped.
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(ancestor))
            return widget;
    }
    return nullptr;
}

void Widget::handToAncestors(TouchEventType type, Touch* touch) {
    if (!_propagateTouchEvents)
        return;
    if (Widget* ancestor = widgetAncestor())
        ancestor->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Each widget's own flag decides whether the phase climbs further, so the first one with
    // propagation off ends the chain. The sender stays the widget that was touched.
    if (!_propagateTouchEvents)
        return;
    if (Widget* ancestor = widgetAncestor())
        ancestor->interceptTouchEvent(type, sender, touch);
}

void Widget::yieldTouch() {
    _touchYielded = true;
    setHighlighted(false);
}

// ---- state ----

void Widget::setEnabled(bool enabled) {
    // The early return also keeps a brightness set by hand: setBright(false), then
    // setEnabled(true) on an enabled widget, leaves it dim.
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // The flags are written directly, not through their setters, so subclasses redraw once for all
    // of them.
    _bright = enabled;
    if (!enabled)
        _highlighted = false;
    onStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright == _bright)
        return;
    _bright = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    onStateChanged();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Runs on every call, even when the size is the same as before.
    onSizeChanged();
}

// ---- layout animations ----

void Widget::addLayoutAnimation(RefPtr<LayoutAnimation> animation) {
    if (!animation)
        return;
    animation->bind(this);
    _animations.push_back(std::move(animation));
}

LayoutAnimation* Widget::getLayoutAnimation(const std::string& name) const {
    // With duplicate names the animation added first wins.
    for (const auto& animation : _animations) {
        if (animation->getName() == name)
            return animation.get();
    }
    return nullptr;
}

LayoutAnimation* Widget::playLayoutAnimation(const std::string& name, bool loop) {
    LayoutAnimation* animation = getLayoutAnimation(name);
    if (animation)
        animation->play(loop);
    return animation;
}

void Widget::releaseLayoutAnimations() {
    // The list is moved out first, so the widget already has no animations while unbind runs, and
    // the local copy keeps them alive until the loop ends.
    const auto animations = std::move(_animations);
    _animations.clear();
    for (const auto& animation : animations)
        animation->unbind();
}

} // namespace engine::ui
