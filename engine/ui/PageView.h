#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine::ui {

// Pages side by side, each the size of the view, shown one at a time. A horizontal swipe
// longer than a share of the page width turns to the next or previous page; a shorter one
// springs back. The TURNING event comes whenever the current page changes: by a swipe,
// scrollToPage or setCurrentPageIndex.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using EventCallback = std::function<void(PageView* sender, EventType type)>;

    static constexpr float kPageTurnSeconds = 0.3f;
    static constexpr float kTurnShare = 0.15f;

    static RefPtr<PageView> create();

    // Pages run horizontally; other directions are ignored.
    void setDirection(Direction direction) override;
    // Hides the scroll events of the base: page views report page turns.
    void addEventListener(EventCallback callback) { _pageCallback = std::move(callback); }

    void addPage(Widget* page);
    // An index past the end appends.
    void insertPage(Widget* page, size_t index);
    template <class T>
    void addPage(const RefPtr<T>& page) {
        addPage(static_cast<Widget*>(page.get()));
    }
    template <class T>
    void insertPage(const RefPtr<T>& page, size_t index) {
        insertPage(static_cast<Widget*>(page.get()), index);
    }
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    // Removing pages keeps the current index inside the pages left, without an event.
    void removeAllPages();

    const std::vector<RefPtr<Widget>>& getPages() const { return _pages; }
    Widget* getItem(size_t index) const { return index < _pages.size() ? _pages[index].get() : nullptr; }

    // Both clamp the index to the pages there are and do nothing without pages.
    void scrollToPage(size_t index);
    void setCurrentPageIndex(size_t index);
    size_t getCurrentPageIndex() const { return _current; }

protected:
    PageView();
    void onSizeChanged() override;
    void onDragEnded(Touch* touch) override;

private:
    void layoutPages();
    void turnTo(size_t index, float seconds);
    float pageWidth() const { return getContentSize().width; }

    std::vector<RefPtr<Widget>> _pages;
    size_t _current = 0;
    EventCallback _pageCallback;
};

} // namespace engine::ui
