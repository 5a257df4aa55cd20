#pragma once

#include "ui/PopupWindow.h"

#include "engine/ui/Widget.h"

namespace engine::ui {
class ImageView;
} // namespace engine::ui

// The banner of a received gift: it slides down from above the top edge, waits and slides
// back; touching it opens the own profile on the gift tab and sends the banner away.
class ReceivedGiftWindow : public PopupWindow<ReceivedGiftWindow, 10011> {
public:
    static constexpr const char* kPicture = "GUI/Gifts/ReceivedGift.png";
    // What scripts and tests touch.
    static constexpr const char* kPictureName = "ReceivedGift";
    // Distance from the right edge, and the seconds of each slide and of the wait between.
    static constexpr float kRightInset = 50;
    static constexpr float kSlideSeconds = 1;
    static constexpr float kWaitSeconds = 1;

    static void show();
    void onTouchGift(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::ImageView* getPicture() const { return _picture; }

private:
    friend class PopupWindow<ReceivedGiftWindow, 10011>;

    ReceivedGiftWindow();
    engine::Vec2 hiddenPlace() const;
    void leave();

    engine::ui::ImageView* _picture = nullptr;
};
