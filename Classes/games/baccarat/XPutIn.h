#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <map>

namespace engine {
class Node;
}

// Turns the touches on one sprite into drag and drop onto numbered rectangles, its containers.
// It is not a node: the scene's touch listener feeds it, and it claims a touch only when the
// touch begins on its sprite. Locations are world points; a container is hit by the location
// plus the offset, so a chip held under the finger lands where the player sees it.
class XPutIn {
public:
    using TargetCallback = std::function<void(engine::Node* target)>;
    using MoveCallback = std::function<void(engine::Node* target, const engine::Vec2& location)>;
    using ValidCallback = std::function<void(engine::Node* target, bool valid)>;
    using AreaCallback = std::function<void(int id)>;
    using DropCallback = std::function<void(int id, const engine::Vec2& location)>;

    struct Container {
        engine::Rect rect;
        AreaCallback began;
        DropCallback end;
        AreaCallback cancel;
    };

    static constexpr int kNoContainer = 0;

    void initTarget(engine::Node* target);

    // Kept only while the handler is valid.
    void setTouchBegan(TargetCallback callback);
    void setTouchMove(MoveCallback callback);
    void setTouchEnd(TargetCallback callback);
    void setValidChanged(ValidCallback callback) { validChanged = std::move(callback); }
    void setOffset(const engine::Vec2& value) { offset = value; }
    // Adds container `id` or replaces it; ids are tested in increasing order.
    void addContainCallbackBegan(int id, const engine::Rect& rect, AreaCallback began, DropCallback end,
                                 AreaCallback cancel);

    void setIsValid(bool value);
    bool isDragging() const { return dragging; }

    // True when the touch began on the target and the handler claims it.
    bool touchBegan(const engine::Vec2& location);
    void touchMoved(const engine::Vec2& location);
    void touchEnded(const engine::Vec2& location);
    // Forgets a drag under way without a drop or a callback.
    void cancel();

private:
    // The first container under the point, kNoContainer when none.
    int containerAt(const engine::Vec2& point) const;

    bool valid = false;
    bool dragging = false;
    engine::Node* target = nullptr;
    engine::Vec2 offset;
    int current = kNoContainer;
    int lastContainer = kNoContainer;
    TargetCallback onTouchBegan;
    MoveCallback onTouchMove;
    TargetCallback onTouchEnd;
    ValidCallback validChanged;
    std::map<int, Container> containers;
};
