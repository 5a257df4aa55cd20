/*
 * Decides whether a world point passes a stencil and keeps that stencil in step with the clipping
 * node's life cycle. The point test walks the stencil's subtree, and isVisibleThroughClipping
 * repeats it for each clipping node above a given node. Because the stencil is not a child, each
 * life cycle call has to be forwarded to it by hand.
 */
#include "engine/2d/ClippingNode.h"

#include "engine/2d/StencilShape.h"
#include "engine/base/LayerColor.h"

namespace engine {

namespace {

// world maps this node's own space to the world, so its inverse brings the point into local
// coordinates. A hidden node takes its whole subtree out of the stencil.
bool covers(const Node& node, const AffineTransform& world, const Vec2& worldPoint, float alphaThreshold) {
    if (!node.isVisible())
        return false;
    const Vec2 local = world.inverse().apply(worldPoint);
    if (const auto* shape = dynamic_cast<const StencilShape*>(&node)) {
        if (shape->coversPoint(local, alphaThreshold))
            return true;
    } else if (dynamic_cast<const LayerColor*>(&node)) {
        if (Rect({0, 0}, node.getContentSize()).containsPoint(local))
            return true;
    }
    // Nodes of other kinds cover nothing themselves but still count through their children; one
    // hit anywhere is enough.
    for (const auto& child : node.getChildren()) {
        if (covers(*child, world.concat(child->getNodeToParentTransform()), worldPoint, alphaThreshold))
            return true;
    }
    return false;
}

} // namespace

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

RefPtr<ClippingNode> ClippingNode::create() { return RefPtr<ClippingNode>(new ClippingNode()); }

RefPtr<ClippingNode> ClippingNode::create(Node* stencil) {
    RefPtr<ClippingNode> clip = create();
    clip->setStencil(stencil);
    return clip;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get())
        return;
    // The old stencil leaves before its reference is dropped, and a new one set on a running node
    // must catch up on the enter calls already made.
    if (_stencil && isRunning())
        _stencil->onExit();
    _stencil = RefPtr<Node>(stencil);
    if (_stencil && isRunning()) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

bool ClippingNode::stencilCovers(const Vec2& worldPoint) const {
    if (!_stencil)
        return false;
    const AffineTransform world = getNodeToWorldTransform().concat(_stencil->getNodeToParentTransform());
    return covers(*_stencil, world, worldPoint, _alphaThreshold);
}

// The inequality flips the answer when inverted: an uncovered point gives false != true, so it
// passes.
bool ClippingNode::letsThrough(const Vec2& worldPoint) const { return stencilCovers(worldPoint) != _inverted; }

bool ClippingNode::isVisibleThroughClipping(const Node* node, const Vec2& worldPoint) {
    // Starts at the parent because a node's own clip affects its children, not itself. A null node
    // counts as visible.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        const auto* clip = dynamic_cast<const ClippingNode*>(n);
        if (clip && !clip->letsThrough(worldPoint))
            return false;
    }
    return true;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil)
        _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil)
        _stencil->cleanup();
    Node::cleanup();
}

} // namespace engine
