/*
 * Runs one shared box for both notices and questions. The static show() fetches the scene's
 * instance, fills in the text and passes the callback to setCallBack(), whose presence or absence
 * decides the button arrangement. OK and Cancel end in answer(), which hides the box and reports
 * the choice, while the close button only hides it.
 */
#include "ui/MessageWindow.h"

#include "core/Strings.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Helper.h"

using engine::ui::Helper;
using engine::ui::Widget;

MessageWindow::MessageWindow() {
    // This handler also serves the area around the box; with no callback set, such a touch simply
    // hides the box.
    Widget* root = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnCancel(sender, type); });
    _label = Helper::seekWidgetByName<engine::ui::Text>(root, "Label");
    _btnOK = Helper::seekWidgetByName<engine::ui::Button>(root, "BtnOK");
    _btnCancel = Helper::seekWidgetByName<engine::ui::Button>(root, "BtnCancel");
    auto* close = Helper::seekWidgetByName<engine::ui::Button>(root, "BtnClose");
    if (_btnOK)
        _btnOK->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnOK(sender, type); });
    if (_btnCancel)
        _btnCancel->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onBtnCancel(sender, type); });
    if (close)
        close->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
}

void MessageWindow::show(const std::string& text, Callback callback) {
    MessageWindow* window = instance();
    if (!window)
        return;
    if (window->_label)
        window->_label->setString(text);
    window->setCallBack(std::move(callback));
    window->setVisible(true);
    playPopupSound();
}

void MessageWindow::showKey(std::string_view key, Callback callback) {
    show(Strings::instance().val(key), std::move(callback));
}

void MessageWindow::setCallBack(Callback callback) {
    _callback = std::move(callback);
    const bool confirmation = static_cast<bool>(_callback);
    if (_btnCancel) {
        _btnCancel->setVisible(confirmation);
        // With Cancel hidden, OK moves to 313, about midway between the two places: (156 + 468) /
        // 2 = 312.
        _btnCancel->setPositionX(kCancelX);
    }
    if (_btnOK)
        _btnOK->setPositionX(confirmation ? kOkX : kCentredOkX);
}

void MessageWindow::onBtnOK(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        answer(true);
}

void MessageWindow::onBtnCancel(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        answer(false);
}

void MessageWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        setVisible(false);
}

void MessageWindow::answer(bool ok) {
    // Hiding comes before the callback: if the callback shows a new message, hiding afterwards
    // would close that one.
    setVisible(false);
    if (!_callback)
        return;
    // The answer may open the box again with a new callback.
    const Callback callback = _callback;
    callback(ok);
}
