/*
 * Takes a marker's position from its parent's space to world space, then into the layer's.
 */
#include "room/Placement.h"

engine::Vec2 Placement::inLayer(const engine::Node* marker, const engine::Node* layer) {
    const engine::Node* parent = marker->getParent();
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(marker->getPosition()) : marker->getPosition();
    return layer->convertToNodeSpace(world);
}
