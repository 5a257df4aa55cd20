#include "ui/InputWrapper.h"

#include "core/Strings.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Utf8.h"

using engine::ui::TextField;

namespace {

const char* const kBlinkKey = "InputWrapper:blink";

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

void dropCaret(std::string& text) {
    if (!text.empty() && text.back() == InputWrapper::kCaret)
        text.pop_back();
}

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
    _hint = _textField->getString();
    _hintColor = _textField->getTextColor();
    _textField->addEventListener([this](TextField* sender, TextField::EventType type) { onEvent(sender, type); });
}

// ---- what the field shows ----

void InputWrapper::setHint(const std::string& key) {
    _hintKey = key;
    _hint = Strings::instance().val(key);
    show(_hint, _hintColor);
}

void InputWrapper::setString(const std::string& text) {
    if (isAttached()) {
        _caretShown = false;
        show(text);
        return;
    }
    showTextOrHint(text);
}

std::string InputWrapper::getStringValue() const {
    if (showsHint())
        return {};
    std::string value = text();
    if (_caretShown)
        dropCaret(value);
    return value;
}

void InputWrapper::setVisible(bool visible) {
    if (_textField)
        _textField->setVisible(visible);
}

void InputWrapper::setEnabled(bool enabled) {
    if (_textField)
        _textField->setEnabled(enabled);
}

void InputWrapper::setColor(const engine::Color4B& color) {
    _inputColor = color;
    if (_textField)
        _textField->setTextColor(color);
}

void InputWrapper::refresh() {
    if (_hintKey.empty())
        return;
    const bool showedHint = showsHint();
    _hint = Strings::instance().val(_hintKey);
    if (showedHint)
        show(_hint, _hintColor);
}

bool InputWrapper::showsHint() const { return !isAttached() && text() == _hint; }

void InputWrapper::showTextOrHint(const std::string& text) {
    if (text.empty() || text == _hint)
        show(_hint, _hintColor);
    else
        show(text, _inputColor);
}

void InputWrapper::show(const std::string& text, const engine::Color4B& color) {
    if (!_textField)
        return;
    _textField->setTextColor(color);
    _textField->setString(text);
}

void InputWrapper::show(const std::string& text) {
    if (_textField)
        _textField->setString(text);
}

std::string InputWrapper::text() const { return _textField ? _textField->getString() : std::string(); }

// ---- input method events ----

void InputWrapper::onEvent(TextField* sender, TextField::EventType type) {
    switch (type) {
    case TextField::EventType::ATTACH: onAttach(); break;
    case TextField::EventType::DETACH: onDetach(); break;
    case TextField::EventType::INSERT: onInsert(); break;
    case TextField::EventType::DELETE: onDelete(); break;
    }
    // Last: the screen may drop this wrapper from inside its callback.
    if (_callback) {
        const Callback callback = _callback;
        callback(sender, type);
    }
}

void InputWrapper::onAttach() {
    if (_attachCount++ > 0)
        return;
    std::string typed = text();
    if (typed == _hint)
        typed.clear();
    show(typed + kCaret, _inputColor);
    _caretShown = true;
    scheduler().schedule([this](float dt) { blink(dt); }, this, kBlinkInterval, false, kBlinkKey);
}

void InputWrapper::onDetach() {
    if (_attachCount == 0 || --_attachCount > 0)
        return;
    stopBlinking();
    std::string typed = text();
    if (!_caretShown && !typed.empty() && typed != _hint)
        return;
    if (_caretShown)
        dropCaret(typed);
    _caretShown = false;
    showTextOrHint(typed);
}

void InputWrapper::onInsert() {
    if (!_caretShown)
        return;
    std::string typed = text();
    const auto caret = typed.rfind(kCaret);
    if (caret != std::string::npos)
        typed.erase(caret, 1);
    show(typed + kCaret);
}

void InputWrapper::onDelete() {
    if (!_caretShown)
        return;
    // The field has removed the caret; the character before it goes too.
    std::string typed = text();
    engine::ui::Utf8::popBack(typed);
    show(typed + kCaret);
}

void InputWrapper::blink(float) {
    std::string shown = text();
    if (_caretShown)
        dropCaret(shown);
    else
        shown += kCaret;
    _caretShown = !_caretShown;
    show(shown);
}

void InputWrapper::stopBlinking() { scheduler().unschedule(kBlinkKey, this); }
