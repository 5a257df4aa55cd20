#pragma once

#include "engine/base/Node.h"

namespace engine {

// Shows its children only where its stencil draws (or, inverted, only where it does not).
// The stencil is a node of its own, not a child: it is placed in the clipping node's space,
// never drawn to the screen, and shares the clipping node's life cycle. With an alpha threshold
// below 1 only the stencil's pixels above that alpha count. An absent or hidden stencil covers
// nothing: the children are hidden, or all shown when inverted.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(Node* stencil);
    template <class T>
    static RefPtr<ClippingNode> create(const RefPtr<T>& stencil) {
        return create(static_cast<Node*>(stencil.get()));
    }
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    template <class T>
    void setStencil(const RefPtr<T>& stencil) {
        setStencil(static_cast<Node*>(stencil.get()));
    }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // Whether this node's clip lets the world point through.
    bool letsThrough(const Vec2& worldPoint) const;
    // Whether a world point on `node` can be seen through the clip of every clipping node above
    // it. Hit tests use it so that a touch on a clipped-away part of a widget misses it.
    static bool isVisibleThroughClipping(const Node* node, const Vec2& worldPoint);

    bool clipsItsChildren() const override { return true; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode();

private:
    bool stencilCovers(const Vec2& worldPoint) const;

    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

} // namespace engine
