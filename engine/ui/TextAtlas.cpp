/*
 * Shows text through a label built from a picture of character cells. setProperty replaces the
 * label, while setString reuses the current one; both then size the widget to it. The text is also
 * stored here, so it can be set and read before a label exists.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/2d/Label.h"

namespace engine::ui {

RefPtr<TextAtlas> TextAtlas::create() { return RefPtr<TextAtlas>(new TextAtlas()); }

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startCharMap) {
    RefPtr<TextAtlas> atlas = create();
    atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas() = default;

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    _text = text;
    _charMapFile = charMapFile;
    // Only the first byte is used. The cast keeps bytes above 127 positive: 0xB0 becomes 176, not
    // a negative code.
    const int startChar = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap.front());
    // The old label has to be detached before _label is overwritten, while its pointer is still at
    // hand.
    removeRendererChild(_label.get());
    _label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, startChar);
    _label->setString(text);
    addRendererChild(_label, kRendererZ);
    fitToLabel();
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    if (!_label)
        return;
    _label->setString(text);
    fitToLabel();
}

void TextAtlas::fitToLabel() {
    const Size size = _label->getContentSize();
    setContentSize(size);
    _label->setPosition(size.width / 2, size.height / 2);
}

} // namespace engine::ui
