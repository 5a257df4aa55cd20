/*
 * Shows a window onto a larger inner container and scrolls by moving that container. Its position
 * runs from minPosition (negative or zero) up to 0 on each axis, and since y grows upwards, the
 * lowest y shows the top of the content. Jumps, timed scrolls and drags all move it through
 * moveInnerTo, which reports SCROLLING. Only one timed scroll runs at a time, held under a single
 * schedule key, and a press, a jump or a new scroll stops it.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Touch.h"

#include <algorithm>

namespace engine::ui {

namespace {

const char* const kAutoScrollKey = "ScrollView:autoScroll";

} // namespace

RefPtr<ScrollView> ScrollView::create() { return RefPtr<ScrollView>(new ScrollView()); }

ScrollView::ScrollView() : _inner(Layout::create()) {
    setClippingEnabled(true);
    // Added to the clipping parent directly, because getContentParent names the inner container as
    // the place for the view's content.
    clippingParent()->addChild(_inner.get());
    setTouchEnabled(true);
}

void ScrollView::setDirection(Direction direction) { _direction = direction; }

Node* ScrollView::getContentParent() const { return _inner.get(); }

// ---- geometry ----

void ScrollView::setInnerContainerSize(const Size& size) {
    // Never smaller than the view, and resized with its top edge held still, so content does not
    // jump when the container grows. In a view 200 high, a container of height 300 at y = -100 has
    // its top at 200; grown to 400 it moves to y = -200.
    const Size& view = getContentSize();
    const Size fitted{std::max(size.width, view.width), std::max(size.height, view.height)};
    const Vec2 old = _inner->getPosition();
    const float oldTop = old.y + _inner->getContentSize().height;
    _inner->setContentSize(fitted);
    _inner->setPosition(clampPosition({old.x, oldTop - fitted.height}));
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerTo(clampPosition(position)); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

// For a view 200 high and a container 500 high the lowest y is -300. The cap at 0 matters while
// the container is smaller than the view, as just after the view has grown: std::clamp needs its
// lower bound not to exceed the upper.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    const Vec2 low = minPosition();
    return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Passing the current size fits the container again: it grows to a larger view, and its
    // position is clamped to the new range.
    setInnerContainerSize(_inner->getContentSize());
}

// Shifts the node by the distance between its box and the wanted origin, so the caller need not
// know where the anchor lies. A box starting at x = 30 that should start at 10 moves its node by
// -20.
void ScrollView::placeBox(Node& node, const Vec2& origin) {
    const Rect box = node.getBoundingBox();
    node.setPosition(node.getPosition() + (origin - box.origin));
}

// Does not clamp: a bouncing drag has to pass the edges. Callers that must stay inside clamp
// first.
void ScrollView::moveInnerTo(const Vec2& position) {
    _inner->setPosition(position);
    report(EventType::SCROLLING);
}

void ScrollView::report(EventType type) {
    if (!_eventCallback)
        return;
    // The copy keeps the running function alive if the listener replaces the callback.
    const EventCallback callback = _eventCallback;
    callback(this, type);
}

// ---- jumps and timed scrolls ----

void ScrollView::jumpToTop() {
    // Stopped first, or the next step of a running scroll would overwrite the jump.
    stopAutoScroll();
    moveInnerTo({getInnerContainerPosition().x, minPosition().y});
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveInnerTo({getInnerContainerPosition().x, 0});
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveInnerTo({0, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveInnerTo({minPosition().x, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    // 0 percent is the top and 100 the bottom. With a lowest y of -300, 25 percent gives -225. The
    // horizontal version needs no inversion, as x = 0 is already the left edge: there 25 percent
    // of -300 gives -75.
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveInnerTo({getInnerContainerPosition().x, minPosition().y * (1 - share)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveInnerTo({minPosition().x * share, getInnerContainerPosition().y});
}

void ScrollView::scrollToTop(float seconds) {
    startAutoScroll({getInnerContainerPosition().x, minPosition().y}, seconds);
}

void ScrollView::scrollToBottom(float seconds) { startAutoScroll({getInnerContainerPosition().x, 0}, seconds); }

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll({getInnerContainerPosition().x, minPosition().y * (1 - share)}, seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll({minPosition().x * share, getInnerContainerPosition().y}, seconds);
}

bool ScrollView::isAutoScrolling() const { return isScheduled(kAutoScrollKey); }

void ScrollView::stopAutoScroll() { unschedule(kAutoScrollKey); }

// The target is taken as given, without clamping. Stopping an earlier scroll sends no
// AUTOSCROLL_ENDED for it. With no time to spend, the move happens at once and still reports its
// end; this also keeps a zero duration out of the division in autoScrollStep.
void ScrollView::startAutoScroll(const Vec2& target, float seconds) {
    stopAutoScroll();
    if (seconds <= 0) {
        moveInnerTo(target);
        report(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoScrollStart = getInnerContainerPosition();
    _autoScrollTarget = target;
    _autoScrollSeconds = seconds;
    _autoScrollElapsed = 0;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    _autoScrollElapsed += dt;
    // Capped at 1, so a long frame cannot overshoot. Halfway through the time, eased is 1 - 0.5 *
    // 0.5 = 0.75: a scroll from 0 to -300 is already at -225.
    const float t = std::min(1.0f, _autoScrollElapsed / _autoScrollSeconds);
    // Eases out: fast at first, settling on the target.
    const float eased = 1 - (1 - t) * (1 - t);
    // The tolerance ends the scroll when the summed frame times fall just short of the duration;
    // the last step then lands exactly on the target.
    const bool done = t >= 1 - 1e-5f;
    moveInnerTo(done ? _autoScrollTarget : _autoScrollStart + (_autoScrollTarget - _autoScrollStart) * eased);
    if (!done)
        return;
    // Unscheduled before the event, so a listener sees isAutoScrolling() false and can start the
    // next scroll without it being cancelled here.
    stopAutoScroll();
    report(EventType::AUTOSCROLL_ENDED);
}

// ---- dragging ----

float ScrollView::dragLength(const Touch& touch) const {
    // Measured from where the touch began, not summed over moves, so going out and back counts as
    // short. For BOTH, a drag of 30 by 40 has length 50.
    const Vec2 drag = touch.getLocation() - touch.getStartLocation();
    switch (_direction) {
    case Direction::VERTICAL: return std::abs(drag.y);
    case Direction::HORIZONTAL: return std::abs(drag.x);
    case Direction::BOTH: return drag.length();
    }
    return 0;
}

void ScrollView::onTouchPhase(TouchEventType type, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN: handlePress(); break;
    case TouchEventType::MOVED: handleMove(touch); break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: handleRelease(touch); break;
    }
}

// Handles touches passed on from another widget, `sender`. Once the drag exceeds
// kChildFocusCancelOffset along the scroll direction, the sender is told to yield. The view
// follows the finger from the first move, before that limit is reached.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled() || !isEnabled())
        return;
    if (type == TouchEventType::MOVED && dragLength(*touch) > kChildFocusCancelOffset)
        sender->yieldTouch();
    onTouchPhase(type, touch);
}

void ScrollView::handlePress() {
    stopAutoScroll();
    _dragging = true;
}

void ScrollView::handleMove(Touch* touch) {
    if (!_dragging)
        return;
    // Movement across the scroll direction is dropped, so a slanted drag moves the content along
    // one axis only.
    Vec2 delta = touch->getDelta();
    if (_direction == Direction::VERTICAL)
        delta.x = 0;
    if (_direction == Direction::HORIZONTAL)
        delta.y = 0;
    const Vec2 target = getInnerContainerPosition() + delta;
    // With bounce the container may leave its range during the drag and is brought back in
    // onDragEnded; without it, it stops at the edge.
    moveInnerTo(_bounceEnabled ? target : clampPosition(target));
}

void ScrollView::handleRelease(Touch* touch) {
    if (!_dragging)
        return;
    // Cleared before the hook runs, so a second end or cancel for the same press does nothing.
    _dragging = false;
    onDragEnded(touch);
}

// Springs back only when the container lies outside its range: at y = 40 it returns to 0.
// Subclasses override this to choose another resting place.
void ScrollView::onDragEnded(Touch*) {
    const Vec2 inside = clampPosition(getInnerContainerPosition());
    if (!(inside == getInnerContainerPosition()))
        startAutoScroll(inside, kBounceBackSeconds);
}

} // namespace engine::ui
