/*
 * Walks the node tree recursively, combining transforms on the way down and handing each visible
 * node the renderer and its world transform.
 */
#include "engine/render/RenderVisitor.h"

#include "engine/2d/ClippingNode.h"
#include "engine/base/Node.h"

namespace engine {

void RenderVisitor::visit(Node& root) { visitNode(root, AffineTransform::identity()); }

void RenderVisitor::visitNode(Node& node, const AffineTransform& parentWorld) {
    if (!node.isVisible())
        return;
    const AffineTransform world = parentWorld.concat(node.getNodeToParentTransform());
    if (node.clipsItsChildren()) {
        drawClipped(static_cast<ClippingNode&>(node), world);
        return;
    }
    drawInOrder(node, world);
}

void RenderVisitor::drawInOrder(Node& node, const AffineTransform& world) {
    const auto& children = node.getChildren();
    size_t i = 0;
    // Needs the children sorted by z, as the loop stops at the first one at 0 or above. With z -2,
    // -1, 0, 3, two are drawn before the node and two after.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visitNode(*children[i], world);
    node.draw(_renderer, world);
    for (; i < children.size(); ++i)
        visitNode(*children[i], world);
}

void RenderVisitor::drawClipped(ClippingNode& clip, const AffineTransform& world) {
    _renderer.beginClipStencil(clip.isInverted(), clip.getAlphaThreshold());
    // Without a stencil the mask stays empty, so by the renderer's rules nothing shows, or
    // everything when inverted.
    if (Node* stencil = clip.getStencil())
        visitNode(*stencil, world);
    _renderer.beginClipContent();
    drawInOrder(clip, world);
    _renderer.endClip();
}

} // namespace engine
