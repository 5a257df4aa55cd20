/*
 * Shows the player's fortune as a picture and a sentence, and offers to share it. Each call of
 * show fades the window in and then refreshes it, so picture and text follow the current chips and
 * gold.
 */
#include "windows/ShareFortuneWindow.h"

#include "core/Config.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoViewFortune.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

using engine::ui::Helper;
using engine::ui::Widget;

ShareFortuneWindow::ShareFortuneWindow() {
    const auto close = [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); };
    Widget* root = Utility::popupWindowFromJsonFile(this, kLayout, close);
    if (Widget* button = Helper::seekWidgetByName(root, "Btn_Close"))
        button->addTouchEventListener(close);
    _image = Helper::seekWidgetByName<engine::ui::ImageView>(root, "ImageView");
    _text.wrap(root, "TextField", nullptr);
    _btnShare.wrap(root, "Btn_Share", "",
                   [this](Widget* sender, Widget::TouchEventType type) { onBtnShare(sender, type); });
}

void ShareFortuneWindow::show() {
    ShareFortuneWindow* window = instance();
    if (!window)
        return;
    window->fadeIn();
    window->refresh();
}

void ShareFortuneWindow::refresh() {
    // The picture depends on the fortune level, the sentence below on the fortune itself; both
    // come from the same two balances.
    if (_image)
        _image->loadTexture(UserInfoViewFortune::picturePath(Config::fortuneLevel(me->chips, me->gold)));
    const Strings& strings = Strings::instance();
    // The number stands between two localised halves, so a translation can place words on either
    // side of it.
    _text.setString(strings.val("share_fortune_1") + std::to_string(Config::fortune(me->chips, me->gold)) +
                    strings.val("share_fortune_2"));
}

void ShareFortuneWindow::onBtnShare(Widget*, Widget::TouchEventType type) {
    // The short circuit keeps the share call to the end of a touch. Only a false result is
    // reported; a true one shows nothing here.
    if (touchEnded(type) && !Utility::shareFacebookAndroid())
        MessageWindow::showKey("share_failed");
}

void ShareFortuneWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Clears an indicator tied to this window before it fades, so none is left over.
    Loading::hide(this);
    fadeOut();
}
