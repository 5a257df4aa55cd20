#pragma once

// Widget: the base of every UI element.
//   touch (claiming, phases, callback, swallowing, handing phases to scroll containers)
//   hit tests (own box, clipping ancestors)
//   state (enabled, bright, highlighted) and the hooks subclasses redraw on
//   renderer children (pictures and labels that draw the widget, kept below user children)
//   layout animations of a loaded layout's root
//
// Renderer children
// -----------------
// A widget draws itself with ordinary nodes: a button with its three pictures and its title
// label, a panel with its colour layer, its background picture and, while it clips, the
// clipping node that holds its content. Those nodes are renderer children: the widget adds
// them with addRendererChild, which marks them and keeps them on the widget itself. Everything
// else is content, added with addChild from a layout file or a screen.
//
// The split keeps one meaning for the child functions, whatever the type of the pointer in
// hand. addChild asks getContentParent where content goes (a clipping panel answers with its
// clipping node, a scroll view with its inner container), so a child lands in the same place
// through a Node*, a Widget* or a Layout*. Finding by name or tag, removeChild and
// removeAllChildren work on the same content and pass renderer children by: clearing a
// button's content leaves its pictures, and a screen's tag never matches a label the widget
// made for itself. getChildren is the scene graph as drawn, renderer children included
// (isRendererChild tells them apart), because drawing, hit tests and lookups by name walk
// the whole tree.
//
// Renderer children sit at the lowest z-orders below, so they draw under any content; the
// clipping node is the exception, at zero, because it carries the content and touches go front
// to back in drawing order.

#include "engine/base/Node.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

class LayoutAnimation;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    // Where a picture comes from: a file, or a frame of an atlas already in the frame cache.
    enum class TextureResType { LOCAL, PLIST };

    static RefPtr<Widget> create();
    ~Widget() override;

    // Touch. A touch-enabled widget claims a touch that begins on it while it is enabled and
    // visible in the tree; it reports ENDED when the touch is released on it, else CANCELED.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touch phases are also handed to the widgets above (scroll containers drag with them).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }

    // The world point lies on this widget and no clipping ancestor hides it there.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The world point lies inside this node's own box (rotation and scale included).
    static bool boxContains(const Node& node, const Vec2& worldPoint);

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A descendant's touch phase. The default passes it further up; scroll containers take
    // over drags from here.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The touch under way will end as CANCELED; a container calls it when it takes a drag over.
    void yieldTouch();

    // State. Disabling also dims (bright off); enabling brightens.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    void setContentSize(const Size& size) override;

    // Layout animations, owned by the root widget of a loaded layout.
    void addLayoutAnimation(RefPtr<LayoutAnimation> animation);
    LayoutAnimation* getLayoutAnimation(const std::string& name) const;
    // Starts the named animation from its first frame; null when there is none of that name.
    LayoutAnimation* playLayoutAnimation(const std::string& name, bool loop);
    // Stops every animation and forgets them.
    void releaseLayoutAnimations();
    const std::vector<RefPtr<LayoutAnimation>>& getLayoutAnimations() const { return _animations; }

protected:
    // Renderer children sit at these z-orders, below anything a layout or a screen adds.
    static constexpr int kBackgroundZ = INT_MIN;
    static constexpr int kBackgroundImageZ = INT_MIN + 1;
    static constexpr int kRendererZ = INT_MIN + 2;
    static constexpr int kOverlayZ = INT_MIN + 3;

    Widget();

    // Enabled, bright or highlighted changed: show the matching look.
    virtual void onStateChanged() {}
    virtual void onSizeChanged() {}
    // This widget's own touch phases, before its callback runs.
    virtual void onTouchPhase(TouchEventType type, Touch* touch) {}

private:
    bool claims(const Vec2& worldPoint) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void finishTouch(TouchEventType type, Touch* touch);
    void handToAncestors(TouchEventType type, Touch* touch);
    void report(TouchEventType type);
    Widget* widgetAncestor() const;

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchYielded = false;
    TouchCallback _touchCallback;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    std::vector<RefPtr<LayoutAnimation>> _animations;
};

} // namespace engine::ui
