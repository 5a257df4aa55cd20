/*
 * Follows one drag from touch to drop and reports it to the owner through callbacks. A touch
 * claimed on the target starts the drag, a move works out which container lies under the shifted
 * point, and the release hands the drop to the container that the last move found. The touch
 * callbacks are dropped while the handler is not valid, so initTarget has to run before they are
 * set.
 */
#include "games/baccarat/XPutIn.h"

#include "engine/base/Node.h"

void XPutIn::initTarget(engine::Node* node) {
    target = node;
    valid = true;
    dragging = false;
}

void XPutIn::setTouchBegan(TargetCallback callback) {
    if (valid)
        onTouchBegan = std::move(callback);
}

void XPutIn::setTouchMove(MoveCallback callback) {
    if (valid)
        onTouchMove = std::move(callback);
}

void XPutIn::setTouchEnd(TargetCallback callback) {
    if (valid)
        onTouchEnd = std::move(callback);
}

void XPutIn::addContainCallbackBegan(int id, const engine::Rect& rect, AreaCallback began, DropCallback end,
                                     AreaCallback cancel) {
    // Id 0 equals kNoContainer, so a container stored under it would count as no hit.
    containers[id] = Container{rect, std::move(began), std::move(end), std::move(cancel)};
}

void XPutIn::setIsValid(bool value) {
    valid = value;
    if (validChanged)
        validChanged(target, valid);
}

bool XPutIn::touchBegan(const engine::Vec2& location) {
    if (!valid || !target)
        return false;
    // The bounding box is in the parent's space, while the touch comes in world points.
    const engine::Node* parent = target->getParent();
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(location) : location;
    if (!target->getBoundingBox().containsPoint(local))
        return false;
    dragging = true;
    if (onTouchBegan)
        onTouchBegan(target);
    return true;
}

void XPutIn::touchMoved(const engine::Vec2& location) {
    if (!valid || !dragging)
        return;
    current = kNoContainer;
    if (onTouchMove)
        onTouchMove(target, location);
    current = containerAt(location + offset);
    if (current != kNoContainer) {
        lastContainer = current;
        // Runs again on every move inside the container, not just on entry, so it must bear
        // repeats.
        if (const Container& container = containers[current]; container.began)
            container.began(current);
        return;
    }
    if (lastContainer == kNoContainer)
        return;
    const int left = lastContainer;
    lastContainer = kNoContainer;
    if (const Container& container = containers[left]; container.cancel)
        container.cancel(left);
}

void XPutIn::touchEnded(const engine::Vec2& location) {
    if (!valid || !dragging)
        return;
    const int dropped = current;
    // The drag is cleared before the callbacks run, so one that asks isDragging already gets
    // false.
    current = kNoContainer;
    lastContainer = kNoContainer;
    dragging = false;
    if (dropped != kNoContainer) {
        if (const Container& container = containers[dropped]; container.end)
            container.end(dropped, location + offset);
    }
    if (onTouchEnd)
        onTouchEnd(target);
}

void XPutIn::cancel() {
    dragging = false;
    current = kNoContainer;
    lastContainer = kNoContainer;
}

int XPutIn::containerAt(const engine::Vec2& point) const {
    for (const auto& [id, container] : containers) {
        if (container.rect.containsPoint(point))
            return id;
    }
    return kNoContainer;
}
