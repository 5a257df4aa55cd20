/*
 * Loads the rules layout of one game and keeps the page markers in step with its page view. show()
 * records the game type and fades the window in; the constructor reads that type to choose the
 * layout. Page turns repaint the markers, and the closing touch returns the pages and markers to
 * the start before fading out.
 */
#include "room/GameRuleWindow.h"

#include "engine/ui/Helper.h"

using engine::ui::ImageView;
using engine::ui::PageView;
using engine::ui::Widget;

GameRuleWindow::GameRuleWindow() {
    const auto close = [this](Widget* sender, Widget::TouchEventType type) { onTouchClose(sender, type); };
    Widget* layout = Utility::popupWindowFromJsonFile(this, layoutFor(_type), close);
    if (!layout)
        return;
    layout->addTouchEventListener(close);
    _pageView = engine::ui::Helper::seekWidgetByName<PageView>(layout, "PageView");
    if (!_pageView)
        return;
    _pageView->addEventListener([this](PageView* sender, PageView::EventType type) { onPageEvent(sender, type); });
    findMarkers(layout);
}

void GameRuleWindow::findMarkers(Widget* layout) {
    const char* const names[] = {"Point1", "Point2", "Point3"};
    for (std::size_t i = 0; i < _markers.size(); ++i)
        _markers[i] = engine::ui::Helper::seekWidgetByName<ImageView>(layout, names[i]);
    if (!_markers[2])
        _markers[2] = _markers[1];
}

void GameRuleWindow::show(e_game_type type) {
    // Set before instance(), because the constructor reads _type if the window has yet to be
    // built.
    _type = type;
    GameRuleWindow* window = instance();
    if (window)
        window->fadeIn();
}

const char* GameRuleWindow::layoutFor(e_game_type type) {
    switch (type) {
    case e_game_type_roulette: return "Rules_Roulette.json";
    case e_game_type_videopoker: return "Rules_VideoPoker.json";
    case e_game_type_baccarat: return "Rules_Baccarat.json";
    case e_game_type_slots: return "Rules_Slots.json";
    case e_game_type_texasholdem: return "Rules_TexasHoldem.json";
    }
    return "";
}

void GameRuleWindow::onPageEvent(PageView*, PageView::EventType type) {
    if (type != PageView::EventType::TURNING)
        return;
    const std::size_t page = _pageView->getCurrentPageIndex();
    // A negative index would have become a huge unsigned value, so this one test guards both ends
    // of the array.
    if (page >= _markers.size())
        return;
    // The selected look goes last, so that a marker shared by two pages ends selected.
    for (std::size_t i = 0; i < _markers.size(); ++i) {
        if (i != page)
            mark(_markers[i], kMarker);
    }
    // On page 1 of two-page rules, the loop's pass for i = 2 has just painted the shared marker
    // plain; this call makes it selected again.
    mark(_markers[page], kMarkerSelected);
}

void GameRuleWindow::onTouchClose(Widget*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED)
        return;
    if (_pageView) {
        // The markers are repainted directly below, so their reset does not depend on a TURNING
        // event arriving during the fade.
        _pageView->scrollToPage(0);
        mark(_markers[0], kMarkerSelected);
        mark(_markers[1], kMarker);
        mark(_markers[2], kMarker);
    }
    fadeOut();
}

void GameRuleWindow::mark(ImageView* marker, const char* picture) {
    if (marker)
        marker->loadTexture(picture);
}
