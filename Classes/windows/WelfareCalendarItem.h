#pragma once

#include "engine/2d/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

#include <cstdint>

// One day of the sign-in calendar: its number over a picture that tells its state.
class WelfareCalendarItem : public engine::ui::Widget {
public:
    enum State : std::int32_t {
        kNotSigned = 0,
        kSigned = 1,
        // The day the next sign-in fills.
        kSignNow = 2,
    };

    static constexpr float kWidth = 58;
    static constexpr float kHeight = 48;
    static constexpr const char* kNotSignedPicture = "GUI/Welfare/Welfare_activities_Sign-in.png";
    static constexpr const char* kSignedPicture = "GUI/Welfare/Welfare_activities_Sign_in_2.png";
    static constexpr const char* kSignNowPicture = "GUI/Welfare/Welfare_activities_Sign_in_1.png";

    // `day` is 1..31.
    static engine::RefPtr<WelfareCalendarItem> create(std::int32_t day);

    void updateState(State state);

    std::int32_t getDay() const { return _day; }
    State getState() const { return _state; }

private:
    explicit WelfareCalendarItem(std::int32_t day);

    std::int32_t _day;
    State _state = kNotSigned;
    engine::RefPtr<engine::ui::ImageView> _picture;
    engine::RefPtr<engine::Label> _label;
};
