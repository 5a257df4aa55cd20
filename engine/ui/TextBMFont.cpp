/*
 * Shows text through a bitmap-font label that is created when a font is first set and replaced
 * when the font changes. Text set earlier is stored and handed to the new label, so font and text
 * may be set in either order.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/2d/Label.h"

namespace engine::ui {

RefPtr<TextBMFont> TextBMFont::create() { return RefPtr<TextBMFont>(new TextBMFont()); }

RefPtr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    RefPtr<TextBMFont> label = create();
    label->setFntFile(fntFile);
    label->setString(text);
    return label;
}

TextBMFont::TextBMFont() = default;

TextBMFont::~TextBMFont() = default;

void TextBMFont::setFntFile(const std::string& fntFile) {
    // The label check matters: _fntFile starts empty, so comparing names alone would skip a first
    // call with an empty name.
    if (_label && fntFile == _fntFile)
        return;
    _fntFile = fntFile;
    removeRendererChild(_label.get());
    // A label keeps the font it was made with, so a new font needs a new label.
    _label = Label::createWithBMFont(fntFile, _text, TextHAlignment::CENTER);
    addRendererChild(_label, kRendererZ);
    fitToLabel();
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    if (!_label)
        return;
    _label->setString(text);
    fitToLabel();
}

void TextBMFont::fitToLabel() {
    const Size size = _label->getContentSize();
    setContentSize(size);
    _label->setPosition(size.width / 2, size.height / 2);
}

} // namespace engine::ui
