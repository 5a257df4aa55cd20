#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ClippingNode;
class Node;

// Walks a scene in drawing order: for each visible node, its children below z 0, the node
// itself, then its other children; invisible nodes hide their whole subtree. A clipping node
// first draws its stencil into the renderer's mask, then its subtree through it.
class RenderVisitor {
public:
    explicit RenderVisitor(Renderer& renderer) : _renderer(renderer) {}

    // Draws `root` and everything below it; the root's parent counts as the world.
    void visit(Node& root);

private:
    void visitNode(Node& node, const AffineTransform& parentWorld);
    void drawInOrder(Node& node, const AffineTransform& world);
    void drawClipped(ClippingNode& clip, const AffineTransform& world);

    Renderer& _renderer;
};

} // namespace engine
