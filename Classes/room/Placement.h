#pragma once

#include "engine/base/Node.h"

// Game scenes build their tables in one layer from a layout and put seats, badges and effects
// in other layers over the layout's markers; this says where a marker shows in another layer,
// whatever panels, offsets and scales lie between the two.
class Placement {
public:
    // The point of `marker`'s position (where its anchor sits) in `layer`'s coordinates.
    static engine::Vec2 inLayer(const engine::Node* marker, const engine::Node* layer);
};
