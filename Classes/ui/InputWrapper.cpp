/*
 * Wraps a layout text field, turning its initial text into a placeholder and blinking the caret
 * while the field is being edited. Field events pass through onEvent, which updates the caret
 * first and then tells the screen. The blink timer and the field's listener both capture this
 * wrapper, so the destructor removes both.
 */
#include "ui/InputWrapper.h"

#include "core/Strings.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"

using engine::ui::TextField;

namespace {

const char* const kBlinkKey = "InputWrapper:blink";

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

} // namespace

InputWrapper::~InputWrapper() {
    stopBlinking();
    // The layout may outlive the screen that wrapped it.
    if (_textField)
        _textField->addEventListener(nullptr);
}

void InputWrapper::wrap(engine::Node* root, const std::string& name, Callback callback) {
    if (_textField)
        _textField->addEventListener(nullptr);
    _textField = engine::RefPtr<TextField>(dynamic_cast<TextField*>(engine::ui::Helper::seekWidgetByName(root, name)));
    _callback = std::move(callback);
    if (!_textField)
        return;
    // The text has to be read before it is cleared below. It replaces any hint set earlier, so
    // setHint belongs after wrap.
    _hint = _textField->getString();
    _hintColor = _textField->getTextColor();
    _textField->setString("");
    _textField->setPlaceHolder(_hint);
    _textField->setPlaceHolderColor(_hintColor);
    _textField->setTextColor(_inputColor);
    _textField->addEventListener([this](TextField* sender, TextField::EventType type) { onEvent(sender, type); });
}

// ---- what the field shows ----

void InputWrapper::setHint(const std::string& key) {
    // The key is kept so that refresh can look the hint up again; a hint taken from the layout has
    // no key and stays as it is.
    _hintKey = key;
    _hint = Strings::instance().val(key);
    if (_textField)
        _textField->setPlaceHolder(_hint);
}

// The hint itself stands for an empty text, as it does when the player leaves the field.
void InputWrapper::setString(const std::string& text) {
    if (_textField)
        _textField->setString(text == _hint ? std::string() : text);
}

std::string InputWrapper::getStringValue() const { return _textField ? _textField->getString() : std::string(); }

void InputWrapper::setVisible(bool visible) {
    if (_textField)
        _textField->setVisible(visible);
}

void InputWrapper::setEnabled(bool enabled) {
    if (_textField)
        _textField->setEnabled(enabled);
}

void InputWrapper::setColor(const engine::Color4B& color) {
    // Remembered even without a field, as wrap applies it to the field it finds.
    _inputColor = color;
    if (_textField)
        _textField->setTextColor(color);
}

void InputWrapper::refresh() {
    if (_hintKey.empty())
        return;
    _hint = Strings::instance().val(_hintKey);
    if (_textField)
        _textField->setPlaceHolder(_hint);
}

// ---- input method events ----

void InputWrapper::onEvent(TextField* sender, TextField::EventType type) {
    if (type == TextField::EventType::ATTACH)
        onAttach();
    if (type == TextField::EventType::DETACH)
        onDetach();
    // Last: the screen may drop this wrapper from inside its callback.
    if (_callback) {
        // A copy, because the member would be destroyed along with the wrapper during the call.
        const Callback callback = _callback;
        callback(sender, type);
    }
}

void InputWrapper::onAttach() {
    // Only the first attach starts the timer. After two attaches, the first detach brings the
    // count to 1 and changes nothing; the second ends the editing.
    if (_attachCount++ > 0)
        return;
    if (_textField->getString() == _hint)
        _textField->setString("");
    _textField->setCaretShown(true);
    scheduler().schedule([this](float dt) { blink(dt); }, this, kBlinkInterval, false, kBlinkKey);
}

void InputWrapper::onDetach() {
    // A detach without an attach is ignored, which keeps the count from going below zero.
    if (_attachCount == 0 || --_attachCount > 0)
        return;
    // The timer stops before the caret is hidden, so no later blink can show it again.
    stopBlinking();
    _textField->setCaretShown(false);
    if (_textField->getString() == _hint)
        _textField->setString("");
}

void InputWrapper::blink(float) { _textField->setCaretShown(!_textField->isCaretShown()); }

// The key is the same for every wrapper; passing `this` as the target limits the removal to this
// one's timer.
void InputWrapper::stopBlinking() { scheduler().unschedule(kBlinkKey, this); }
