/*
 * Builds the sign-in grid once and afterwards only changes the pictures of its day cells.
 */
#include "windows/WelfareCalendar.h"

#include "engine/ui/ImageView.h"

engine::RefPtr<WelfareCalendar> WelfareCalendar::create() {
    return engine::RefPtr<WelfareCalendar>(new WelfareCalendar());
}

// Cells run left to right, then downwards, while y grows upwards: cell 9 is column 2 of row 1, so
// it sits at (118, 147).
engine::Vec2 WelfareCalendar::cellOrigin(int cell) {
    return {kColumnStep * static_cast<float>(cell % kColumns),
            kTopRowY - kRowStep * static_cast<float>(cell / kColumns)};
}

WelfareCalendar::WelfareCalendar() {
    setContentSize({kWidth, kHeight});
    for (int cell = 0; cell < kCells; ++cell) {
        engine::RefPtr<engine::ui::Widget> widget;
        if (cell < kDays) {
            auto item = WelfareCalendarItem::create(cell + 1);
            // Only day cells are remembered, so refresh never touches the blanks.
            _items[cell] = item.get();
            widget = item;
        } else {
            widget = engine::ui::ImageView::create(WelfareCalendarItem::kNotSignedPicture);
        }
        widget->setAnchorPoint({0, 0});
        widget->setPosition(cellOrigin(cell));
        addChild(widget);
    }
}

// With 3 signed days and none today, items 0 to 2 are signed and item 3 is next; at 31 no item is
// next.
void WelfareCalendar::refresh(std::int32_t signedDays, bool signedToday) {
    for (int i = 0; i < kDays; ++i) {
        WelfareCalendarItem::State state = WelfareCalendarItem::kNotSigned;
        if (i < signedDays)
            state = WelfareCalendarItem::kSigned;
        else if (i == signedDays && !signedToday)
            state = WelfareCalendarItem::kSignNow;
        _items[i]->updateState(state);
    }
}
