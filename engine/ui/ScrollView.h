#pragma once

// ScrollView: a clipping panel whose content (the inner container) moves under it.
//   geometry (direction, inner container size and position, its bounds)
//   dragging (own touches and those of widgets inside, which it takes over once the drag is
//   long enough), bounce back
//   timed scrolling (driven by the view's scheduler, so the manual clock sees it)

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, AUTOSCROLL_ENDED };
    using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

    // How far a drag goes before a widget inside loses its touch to the view.
    static constexpr float kChildFocusCancelOffset = 10;
    static constexpr float kBounceBackSeconds = 0.3f;

    static RefPtr<ScrollView> create();

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    Layout* getInnerContainer() const { return _inner.get(); }
    // At least the view's own size. The content's top-left corner stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Kept inside the bounds: the content never leaves a gap at an edge it could cover.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    void scrollToPercentVertical(float percent, float seconds);
    void scrollToPercentHorizontal(float percent, float seconds);
    bool isAutoScrolling() const;
    void stopAutoScroll();

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ScrollView();
    // Content goes into the inner container, which moves under the clip.
    Node* getContentParent() const override;
    void onSizeChanged() override;
    void onTouchPhase(TouchEventType type, Touch* touch) override;

    // A drag let go; the default brings content that was pulled past an edge back.
    virtual void onDragEnded(Touch* touch);

    // The lowest inner position on each axis (the highest is 0).
    Vec2 minPosition() const;
    Vec2 clampPosition(const Vec2& position) const;
    void moveInnerTo(const Vec2& position);
    void startAutoScroll(const Vec2& target, float seconds);
    // Moves a node so that its box (anchor, scale and rotation included) starts at `origin`.
    static void placeBox(Node& node, const Vec2& origin);

private:
    void report(EventType type);
    // The drag's length along the axes this view scrolls.
    float dragLength(const Touch& touch) const;
    void handlePress();
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    void autoScrollStep(float dt);

    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _dragging = false;
    RefPtr<Layout> _inner;
    EventCallback _eventCallback;

    Vec2 _autoScrollStart;
    Vec2 _autoScrollTarget;
    float _autoScrollSeconds = 0;
    float _autoScrollElapsed = 0;
};

} // namespace engine::ui
