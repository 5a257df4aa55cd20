/*
 * Edits a string under input method control and mirrors it into a label. Attaching opens the field
 * for insertText and deleteBackward, which do nothing while it is detached. Changes to text, look
 * or attachment go through refreshLabel, which picks what to display and resizes the widget, and
 * input events are reported after that. setString takes the same display path but reports nothing.
 */
#include "engine/ui/TextField.h"

#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {

constexpr float kDefaultFontSize = 20;
constexpr const char* kCaret = "|";

std::string repeated(const std::string& piece, size_t count) {
    std::string result;
    result.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        result += piece;
    return result;
}

} // namespace

RefPtr<TextField> TextField::create() { return RefPtr<TextField>(new TextField()); }

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    RefPtr<TextField> field = create();
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

TextField::TextField() : _label(Label::createWithSystemFont("", "Arial", kDefaultFontSize)) {
    addRendererChild(_label, kRendererZ);
    setTouchEnabled(true);
    refreshLabel();
}

TextField::~TextField() = default;

// ---- text and look ----

std::string TextField::fitted(const std::string& text) const {
    if (!_maxLengthEnabled)
        return text;
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // count.
    return Utf8::prefix(text, static_cast<size_t>(std::max(0, _maxLength)));
}

void TextField::setString(const std::string& text) {
    _text = fitted(text);
    refreshLabel();
}

size_t TextField::getStringLength() const { return Utf8::length(_text); }

void TextField::setPlaceHolder(const std::string& placeholder) {
    _placeholder = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    _textColor = color;
    refreshLabel();
}

void TextField::setFontName(const std::string& fontName) {
    _label->setSystemFontName(fontName);
    refreshLabel();
}

const std::string& TextField::getFontName() const { return _label->getSystemFontName(); }

void TextField::setFontSize(float size) {
    _label->setSystemFontSize(size);
    refreshLabel();
}

float TextField::getFontSize() const { return _label->getSystemFontSize(); }

void TextField::setTextAreaSize(const Size& size) {
    // One positive dimension is enough to fix the area; refreshLabel then takes the size from the
    // dimensions instead of the content.
    _fixedArea = size.width > 0 || size.height > 0;
    _label->setDimensions(size.width, size.height);
    refreshLabel();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) { _label->setHorizontalAlignment(alignment); }

void TextField::setTextVerticalAlignment(TextVAlignment alignment) { _label->setVerticalAlignment(alignment); }

void TextField::setMaxLengthEnabled(bool enabled) {
    _maxLengthEnabled = enabled;
    // Setting the text again applies the new rule at once. Characters cut here are gone, and
    // switching the limit off does not restore them.
    setString(_text);
}

void TextField::setMaxLength(int length) {
    _maxLength = length;
    setString(_text);
}

void TextField::setPasswordEnabled(bool enabled) {
    _passwordEnabled = enabled;
    refreshLabel();
}

void TextField::setPasswordStyleText(const std::string& mask) {
    if (mask.empty())
        return;
    // Keeps one code point, so the masked text has as many characters as the real one.
    _passwordMask = Utf8::prefix(mask, 1);
    refreshLabel();
}

void TextField::setCaretShown(bool shown) {
    if (_caretShown == shown)
        return;
    _caretShown = shown;
    refreshLabel();
}

// Rebuilds the whole display from the fields, so setters only store their value and call this. An
// empty field shows its placeholder until it is attached, and the placeholder is not masked.
void TextField::refreshLabel() {
    const bool placeholder = isShowingPlaceHolder();
    _displayed = placeholder ? _placeholder : _passwordEnabled ? repeated(_passwordMask, getStringLength()) : _text;
    // The caret goes only to the label, which keeps it out of getDisplayedText; it is left out
    // while the placeholder shows.
    _label->setString(_caretShown && !placeholder ? _displayed + kCaret : _displayed);
    _label->setTextColor(placeholder ? _placeholderColor : _textColor);
    const Size size = _fixedArea ? _label->getDimensions() : _label->getContentSize();
    setContentSize(size);
    _label->setPosition(size.width / 2, size.height / 2);
}

// ---- input method ----

void TextField::onTouchPhase(TouchEventType type, Touch*) {
    if (type == TouchEventType::ENDED)
        attachWithIME();
}

void TextField::attachWithIME() {
    if (_attached)
        return;
    // The state changes before the refresh, which reads it to drop the placeholder, and before the
    // report, so a listener sees the field attached.
    _attached = true;
    refreshLabel();
    report(EventType::ATTACH);
}

void TextField::detachWithIME() {
    if (!_attached)
        return;
    _attached = false;
    refreshLabel();
    report(EventType::DETACH);
}

void TextField::insertText(const std::string& text) {
    if (!_attached)
        return;
    const size_t lineBreak = text.find_first_of("\r\n");
    // Without a line break, npos makes substr take everything. "ab\ncd" inserts "ab" and drops the
    // rest. The limit applies to old and new text together.
    const std::string before = fitted(_text + text.substr(0, lineBreak));
    // In a field already at its limit the cut result equals the old text, so no INSERT is sent.
    if (before != _text) {
        _text = before;
        refreshLabel();
        report(EventType::INSERT);
    }
    if (lineBreak != std::string::npos)
        detachWithIME();
}

void TextField::deleteBackward() {
    if (!_attached || _text.empty())
        return;
    // Removes a whole code point, so no broken UTF-8 sequence is left at the end.
    Utf8::popBack(_text);
    refreshLabel();
    report(EventType::DELETE);
}

void TextField::report(EventType type) {
    if (!_eventCallback)
        return;
    // Holds the field until the callback returns, even if the listener releases the last other
    // reference.
    const RefPtr<TextField> keepAlive(this);
    const EventCallback callback = _eventCallback;
    callback(this, type);
}

} // namespace engine::ui
