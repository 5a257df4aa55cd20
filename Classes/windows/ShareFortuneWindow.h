#pragma once

#include "ui/ButtonWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/PopupWindow.h"

#include "engine/ui/Widget.h"

namespace engine::ui {
class ImageView;
} // namespace engine::ui

// The own fortune, ready to be shared through the platform; what is posted is the platform's
// choice, the text shown here is only the player's preview.
class ShareFortuneWindow : public PopupWindow<ShareFortuneWindow, 10014> {
public:
    static constexpr const char* kLayout = "ShareFortune.json";

    static void show();
    void refresh();

    void onBtnShare(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

private:
    friend class PopupWindow<ShareFortuneWindow, 10014>;

    ShareFortuneWindow();

    engine::ui::ImageView* _image = nullptr;
    InputWrapper _text;
    ButtonWrapper _btnShare;
};
