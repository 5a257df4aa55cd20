#pragma once

#include "engine/base/Node.h"

#include <functional>
#include <string>

// A node sent in a straight line to a point, as the rooms send likes and gifts between seats
// and chips between seats and the table: it may wait before it sets off, may rest where it
// lands and fade out there, and is then handed to its landing callback, which decides whether
// it is removed, hidden or kept.
class Flight {
public:
    // Seconds of each stage; a stage of 0 seconds is left out.
    struct Times {
        float delay = 0;
        float travel = 0;
        float rest = 0;
        float fade = 0;
    };
    using Landed = std::function<void(engine::Node*)>;

    // `to` is a world point, read now: a target that moves during the flight is not followed.
    static void send(engine::Node* node, const engine::Vec2& to, const Times& times, Landed onLanded);
    // A new sprite of `picture` added to `layer` at the world point `from`, sent to `to`.
    static engine::Node* launch(const std::string& picture, engine::Node* layer, const engine::Vec2& from,
                                const engine::Vec2& to, const Times& times, Landed onLanded);
};
