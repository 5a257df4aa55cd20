#pragma once

#include "ui/PopupWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

// The message box, above every other window: a text with one OK button (information), or
// OK and Cancel when the caller waits for the answer (confirmation). A touch on the dimmed
// area around the box answers like Cancel; the close button hides the box without an answer.
class MessageWindow : public PopupWindow<MessageWindow, 20000> {
public:
    using Callback = std::function<void(bool ok)>;

    static constexpr const char* kLayout = "Message.json";
    // Button places in the layout's design units.
    static constexpr float kOkX = 156;
    static constexpr float kCancelX = 468;
    static constexpr float kCentredOkX = 313;

    // `text` is already translated. A box that is open already takes the new text and
    // callback; the earlier callback is dropped without an answer.
    static void show(const std::string& text, Callback callback = nullptr);
    // The same with the translated text of a strings key.
    static void showKey(std::string_view key, Callback callback = nullptr);

    void setCallBack(Callback callback);

private:
    friend class PopupWindow<MessageWindow, 20000>;

    MessageWindow();
    void onBtnOK(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnCancel(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void answer(bool ok);

    engine::ui::Text* _label = nullptr;
    engine::ui::Button* _btnOK = nullptr;
    engine::ui::Button* _btnCancel = nullptr;
    Callback _callback;
};
