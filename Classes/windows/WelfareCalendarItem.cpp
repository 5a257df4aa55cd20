/*
 * Builds a day cell from a picture and a number, and swaps the picture whenever the state changes.
 */
#include "windows/WelfareCalendarItem.h"

#include <string>

namespace {

// The default covers kNotSigned and any value outside the enum, so a picture is always returned.
const char* pictureOf(WelfareCalendarItem::State state) {
    switch (state) {
    case WelfareCalendarItem::kSigned: return WelfareCalendarItem::kSignedPicture;
    case WelfareCalendarItem::kSignNow: return WelfareCalendarItem::kSignNowPicture;
    default: return WelfareCalendarItem::kNotSignedPicture;
    }
}

} // namespace

engine::RefPtr<WelfareCalendarItem> WelfareCalendarItem::create(std::int32_t day) {
    return engine::RefPtr<WelfareCalendarItem>(new WelfareCalendarItem(day));
}

WelfareCalendarItem::WelfareCalendarItem(std::int32_t day) : _day(day) {
    setContentSize({kWidth, kHeight});
    _picture = engine::ui::ImageView::create();
    // Stretched to the cell, whatever size the picture has.
    _picture->setScale9Enabled(true);
    _picture->setAnchorPoint({0, 0});
    _picture->setContentSize(getContentSize());
    addChild(_picture);
    _label = engine::Label::createWithSystemFont(std::to_string(day), "Arial", 20, engine::Size(),
                                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Half of 58 by 48, the middle of the cell.
    _label->setPosition(29, 24);
    addChild(_label);
    // Has to come after the picture exists, because updateState loads the texture into it.
    updateState(kNotSigned);
}

void WelfareCalendarItem::updateState(State state) {
    _state = state;
    _picture->loadTexture(pictureOf(state));
}
