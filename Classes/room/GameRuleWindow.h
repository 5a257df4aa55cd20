#pragma once

#include "room/GameType.h"
#include "ui/PopupWindow.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"

#include <array>

// The rules of the room's game, a few pages to swipe through with a marker per page. A touch
// anywhere outside the page view closes it, and it opens again on the first page.
class GameRuleWindow : public PopupWindow<GameRuleWindow, 10008> {
public:
    static constexpr const char* kMarker = "GUI/Rules/Point.png";
    static constexpr const char* kMarkerSelected = "GUI/Rules/Point_Select.png";

    // The window keeps the layout of the first game it was opened for in a scene; a scene is
    // one game's room.
    static void show(e_game_type type);
    static const char* layoutFor(e_game_type type);

    engine::ui::PageView* getPageView() const { return _pageView; }

private:
    friend class PopupWindow<GameRuleWindow, 10008>;

    GameRuleWindow();
    void findMarkers(engine::ui::Widget* layout);
    void onPageEvent(engine::ui::PageView* sender, engine::ui::PageView::EventType type);
    void onTouchClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void mark(engine::ui::ImageView* marker, const char* picture);

    static inline e_game_type _type = e_game_type_roulette;

    engine::ui::PageView* _pageView = nullptr;
    // Two-page rules have no third marker; the second stands in for it.
    std::array<engine::ui::ImageView*, 3> _markers{};
};
