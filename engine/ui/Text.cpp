/*
 * Presents a system-font label as a widget. The label itself holds the text, font, colour, area
 * and alignment, so the getters read them back from it and no second copy can drift out of step.
 * Setters that may alter the label's measurements end in fitToLabel, which carries the label's
 * size over to the widget.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Utf8.h"

namespace engine::ui {

RefPtr<Text> Text::create() { return RefPtr<Text>(new Text()); }

RefPtr<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    RefPtr<Text> label = create();
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    label->setString(text);
    return label;
}

Text::Text() : _label(Label::createWithSystemFont("", "Arial", kDefaultFontSize)) {
    addRendererChild(_label, kRendererZ);
    fitToLabel();
}

Text::~Text() = default;

// The widget takes the label's size, then the label is put at the middle of it: a 120 by 30 label
// goes to 60, 15. Any new setter that affects measurements has to call this afterwards.
void Text::fitToLabel() {
    const Size size = _label->getContentSize();
    setContentSize(size);
    _label->setPosition(size.width / 2, size.height / 2);
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const { return _label->getString(); }

// Counts UTF-8 lead bytes, so an accented letter stored in two bytes counts once.
size_t Text::getStringLength() const { return Utf8::length(getString()); }

void Text::setFontName(const std::string& fontName) {
    _label->setSystemFontName(fontName);
    fitToLabel();
}

const std::string& Text::getFontName() const { return _label->getSystemFontName(); }

void Text::setFontSize(float size) {
    _label->setSystemFontSize(size);
    fitToLabel();
}

float Text::getFontSize() const { return _label->getSystemFontSize(); }

void Text::setTextColor(const Color4B& color) { _label->setTextColor(color); }

const Color4B& Text::getTextColor() const { return _label->getTextColor(); }

void Text::setTextAreaSize(const Size& size) {
    // The area must reach the label first, because the refit reads the size that results from it.
    _label->setDimensions(size.width, size.height);
    fitToLabel();
}

const Size& Text::getTextAreaSize() const { return _label->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { _label->setHorizontalAlignment(alignment); }

TextHAlignment Text::getTextHorizontalAlignment() const { return _label->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { _label->setVerticalAlignment(alignment); }

TextVAlignment Text::getTextVerticalAlignment() const { return _label->getVerticalAlignment(); }

} // namespace engine::ui
