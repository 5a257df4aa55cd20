#pragma once

// Node: the scene-graph element.
//   hierarchy (children ordered by z-order, equal z in arrival order)
//   geometry (position, anchor, size, scale, rotation, transforms, bounding box)
//   colour and opacity (with optional cascading to children)
//   life cycle (onEnter / onEnterTransitionDidFinish / onExit / cleanup)
//   actions and timers, which pause while the node is off the running scene

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static RefPtr<Node> create();
    ~Node() override;

    // Hierarchy. A child added to a node goes where the node keeps its content, which is the
    // node itself unless it says otherwise (a panel that clips keeps it in its clipping node,
    // a scroll view in its inner container), whatever the type of the pointer it is added
    // through. Finding and removing children by name or tag looks in the same place and passes
    // over renderer children (see Widget.h); getChildren is the scene graph as drawn.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    template <class T, class... Args>
    void addChild(const RefPtr<T>& child, Args&&... args) {
        addChild(static_cast<Node*>(child.get()), std::forward<Args>(args)...);
    }

    Node* getParent() const { return _parent; }
    const std::vector<RefPtr<Node>>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Scene* getScene() const;
    // Added by its parent to draw part of the parent, not as content.
    bool isRendererChild() const { return _rendererChild; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // A child of this node or of its content parent; renderer children go with their owner.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);

    // Identity
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // The class name that tools show for this node ("Sprite", "SceneLobby").
    std::string getDescription() const;

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // Tilts about the horizontal (x) and vertical (y) axes, drawn as squeezes; z is setRotation.
    void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return {_rotationX3D, _rotationY3D, _rotation}; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The node's box in its parent's space.
    Rect getBoundingBox() const;
    // The node's box in world (design) space.
    Rect getWorldBoundingBox() const;

    // Visibility, colour and opacity
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and every ancestor visible too.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }

    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops this node's actions and timers and those of its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Actions
    Action* runAction(Action* action);
    template <class T>
    T* runAction(const RefPtr<T>& action) {
        runAction(static_cast<Action*>(action.get()));
        return action.get();
    }
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. Keys name a timer within this node; re-arming a key changes only its interval.
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Pauses and resumes this node's actions and timers.
    void pause();
    void resume();

    // Drawing: the renderer calls draw with the node's world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform) {}
    // Whether the node shows its children only through a stencil (a ClippingNode). Asked of
    // every node of every frame, so it is a plain virtual call rather than a cast.
    virtual bool clipsItsChildren() const { return false; }

protected:
    Node();
    // Where children added to this node go. A container returns the node that holds its
    // content; that node is asked in turn.
    virtual Node* getContentParent() const { return const_cast<Node*>(this); }
    // Adds to this node itself, past getContentParent: for a container moving its content.
    void addChildHere(Node* child, int localZOrder);
    // Adds a node that draws part of this one; it stays here, and the content functions pass it by.
    void addRendererChild(Node* renderer, int localZOrder);
    template <class T>
    void addRendererChild(const RefPtr<T>& renderer, int localZOrder) {
        addRendererChild(static_cast<Node*>(renderer.get()), localZOrder);
    }
    void removeRendererChild(Node* renderer);

private:
    Node* contentHolder() const;
    Node* findContent(const std::function<bool(const Node&)>& matches) const;
    void insertChild(Node* child);
    void detachChild(size_t index, bool cleanup);
    size_t indexOfChild(const Node* child) const;

    Node* _parent = nullptr;
    std::vector<RefPtr<Node>> _children;
    bool _rendererChild = false;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    float _rotationX3D = 0;
    float _rotationY3D = 0;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
};

} // namespace engine
