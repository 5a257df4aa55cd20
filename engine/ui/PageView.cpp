/*
 * Lays pages out in a row in the inner container, so page i is in view when the container stands
 * at x = -i * width. Adding, removing or resizing goes through layoutPages, which snaps to the
 * current page without a TURNING event. Turns by swipe or by call go through turnTo, which updates
 * the index, starts the scroll and reports a change. Scrolling itself, including the timed motion,
 * is left to the base class.
 */
#include "engine/ui/PageView.h"

#include "engine/base/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<PageView> PageView::create() { return RefPtr<PageView>(new PageView()); }

PageView::PageView() {
    // The base version is named because this class's own setDirection ignores its argument.
    ScrollView::setDirection(Direction::HORIZONTAL);
    // Dragging past the first or last page shows the edge and springs back.
    setBounceEnabled(true);
}

void PageView::setDirection(Direction) {}

void PageView::addPage(Widget* page) { insertPage(page, _pages.size()); }

void PageView::insertPage(Widget* page, size_t index) {
    if (!page)
        return;
    index = std::min(index, _pages.size());
    _pages.insert(_pages.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(page));
    addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    const auto found = std::find_if(_pages.begin(), _pages.end(), [page](const auto& p) { return p.get() == page; });
    if (found != _pages.end())
        removePageAtIndex(static_cast<size_t>(found - _pages.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= _pages.size())
        return;
    // Keeps the page alive between leaving the list and leaving its parent.
    const RefPtr<Widget> page = _pages[index];
    _pages.erase(_pages.begin() + static_cast<std::ptrdiff_t>(index));
    page->removeFromParent();
    layoutPages();
}

void PageView::removeAllPages() {
    const auto pages = std::move(_pages);
    _pages.clear();
    for (const auto& page : pages)
        page->removeFromParent();
    layoutPages();
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::layoutPages() {
    // The index is kept, not the page: with three pages and the last one current (2), removing one
    // leaves 1.
    _current = _pages.empty() ? 0 : std::min(_current, _pages.size() - 1);
    const Size& view = getContentSize();
    setInnerContainerSize({view.width * static_cast<float>(_pages.size()), view.height});
    for (size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->setContentSize(view);
        placeBox(*_pages[i], {view.width * static_cast<float>(i), 0});
    }
    // A turn still running aims at a position worked out from the old layout and would drag the
    // container away again on its next step.
    stopAutoScroll();
    moveInnerTo({-view.width * static_cast<float>(_current), 0});
}

void PageView::scrollToPage(size_t index) {
    if (_pages.empty())
        return;
    turnTo(std::min(index, _pages.size() - 1), kPageTurnSeconds);
}

void PageView::setCurrentPageIndex(size_t index) {
    if (_pages.empty())
        return;
    turnTo(std::min(index, _pages.size() - 1), 0);
}

// Callers pass an index already within the pages. _current is updated and the scroll started
// before the callback, so a listener reads the new index; with zero seconds the page is already in
// place. The callback is copied so that a listener may replace it while it runs.
void PageView::turnTo(size_t index, float seconds) {
    const bool changed = index != _current;
    _current = index;
    startAutoScroll({-pageWidth() * static_cast<float>(index), 0}, seconds);
    if (!changed || !_pageCallback)
        return;
    const EventCallback callback = _pageCallback;
    callback(this, EventType::TURNING);
}

void PageView::onDragEnded(Touch* touch) {
    const float width = pageWidth();
    // Without a width the division below has no meaning, so the base class's spring-back is used.
    if (_pages.empty() || width <= 0) {
        ScrollView::onDragEnded(touch);
        return;
    }
    const float swipe = touch->getLocation().x - touch->getStartLocation().x;
    const long last = static_cast<long>(_pages.size()) - 1;
    // The nearest page wins; only if that is still the current one can the swipe length turn the
    // page. With width 400 on page 1, a swipe of -80 leaves the container at -480, which rounds to
    // page 1, but 80 exceeds 400 * 0.15 = 60, so the target becomes 2. The value is signed because
    // a swipe back from page 0 gives -1 before the clamp.
    long target = std::lround(-getInnerContainerPosition().x / width);
    if (target == static_cast<long>(_current) && std::abs(swipe) > width * kTurnShare)
        target += swipe < 0 ? 1 : -1;
    // Also called for an unchanged page: that scrolls it back into place and sends no event.
    turnTo(static_cast<size_t>(std::clamp(target, 0L, last)), kPageTurnSeconds);
}

} // namespace engine::ui
