#pragma once

#include "windows/WelfareCalendarItem.h"

#include "engine/ui/Layout.h"

#include <array>
#include <cstdint>

// The sign-in month: 31 days in rows of seven, then four blank cells that close the grid.
// The marks count sign-ins from day 1; they are not the dates on which the player signed.
class WelfareCalendar : public engine::ui::Layout {
public:
    static constexpr int kDays = 31;
    static constexpr int kCells = 35;
    static constexpr int kColumns = 7;
    static constexpr float kWidth = 412;
    static constexpr float kHeight = 244;
    static constexpr float kColumnStep = 59;
    static constexpr float kRowStep = 49;
    // The bottom of the top row.
    static constexpr float kTopRowY = 196;

    static engine::RefPtr<WelfareCalendar> create();

    void refresh(std::int32_t signedDays, bool signedToday);

    // `index` is 0..30, day index + 1.
    WelfareCalendarItem* getItem(int index) const { return _items[index]; }
    // The bottom-left corner of cell 0..34.
    static engine::Vec2 cellOrigin(int cell);

private:
    WelfareCalendar();

    std::array<WelfareCalendarItem*, kDays> _items{};
};
