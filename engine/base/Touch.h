/*
 * Tracks a touch by its start, previous and current points; each move shifts the current point
 * into the previous one, so the delta covers just the latest move.
 */
#pragma once

#include "engine/base/Types.h"

namespace engine {

// One finger on the screen, in design (world) coordinates.
class Touch {
public:
    // The three points start equal, so the delta is zero until the first move.
    Touch(int id, const Vec2& location) : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _location;
};

} // namespace engine
