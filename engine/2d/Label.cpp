/*
 * Lays text out and draws it in one of three ways: with a system font, from a grid of equal cells,
 * or from a bitmap font's description. The creators with a font and the setters lead to
 * relayout(), which drops the old result and sets the content size at once. The two picture-based
 * kinds also fill a glyph list there, which draw() merely replays. System text leaves its glyph
 * placement and its picture to the first draw that needs them, each guarded by its own stale flag.
 */
#include "engine/2d/Label.h"

// Label
//   creation
//   text and settings (every change lays the text out again)
//   layout of the three kinds
//   drawing

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/FontLibrary.h"
#include "engine/2d/TextLayout.h"
#include "engine/2d/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- creation ----

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label::~Label() = default;

RefPtr<Label> Label::create() { return RefPtr<Label>(new Label()); }

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                          const Size& dimensions, TextHAlignment hAlignment,
                                          TextVAlignment vAlignment) {
    // The fields are set directly and not through the setters, so the text is laid out once, after
    // the last of them.
    RefPtr<Label> label = create();
    label->_text = text;
    label->_fontName = fontName;
    label->_fontSize = fontSize;
    label->_dimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->relayout();
    return label;
}

RefPtr<Label> Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                       int startCharMap) {
    RefPtr<Label> label = create();
    label->_type = Type::CharMap;
    label->_fontFile = charMapFile;
    label->_atlas = RefPtr<Texture2D>(TextureCache::getInstance().addImage(charMapFile));
    // A negative size becomes 0, which layoutCharMap() turns down before it divides by it.
    label->_itemWidth = std::max(0, itemWidth);
    label->_itemHeight = std::max(0, itemHeight);
    label->_startChar = startCharMap;
    label->relayout();
    return label;
}

RefPtr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment) {
    RefPtr<Label> label = create();
    label->_type = Type::BMFont;
    label->_fontFile = fntFile;
    label->_bmFont = BMFontConfiguration::load(fntFile);
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->relayout();
    return label;
}

// ---- text and settings ----

void Label::setString(const std::string& text) {
    // The same text keeps its layout and picture; the other setters lay out again even for an
    // unchanged value.
    if (text == _text)
        return;
    _text = text;
    relayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    _fontName = fontName;
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    _fontSize = fontSize;
    relayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = {width, height};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

// ---- layout ----

void Label::relayout() {
    _glyphs.clear();
    _lines.clear();
    _rendered.reset();
    // Only marks the picture and the placement as outdated, so several changes between two draws
    // cost one rendering.
    _renderedStale = true;
    _placementStale = true;
    switch (_type) {
    case Type::SystemFont: layoutSystemFont(); break;
    case Type::CharMap: layoutCharMap(); break;
    case Type::BMFont: layoutBMFont(); break;
    }
}

void Label::layoutSystemFont() {
    FontFace* face = FontLibrary::getInstance().faceFor(_fontName, _fontSize, _text);
    if (!face) {
        setContentSize({});
        return;
    }
    _lines =
        TextLayout::wrap(_text, _dimensions.width, [face](const std::string& line) { return face->measure(line); });
    float widest = 0;
    for (const std::string& line : _lines)
        widest = std::max(widest, face->measure(line));
    const float textHeight = _text.empty() ? 0 : face->lineHeight() * static_cast<float>(_lines.size());
    setContentSize(
        {_dimensions.width > 0 ? _dimensions.width : widest, _dimensions.height > 0 ? _dimensions.height : textHeight});
}

// Glyph i of the picture is the cell i, counted left to right and then top to bottom.
void Label::layoutCharMap() {
    if (!_atlas || _itemWidth <= 0 || _itemHeight <= 0) {
        setContentSize({});
        return;
    }
    // Only whole cells count: a picture 100 pixels wide with cells of 32 has 3 columns, and the
    // last 4 pixels are ignored.
    const int columns = _atlas->getPixelsWide() / _itemWidth;
    const int cells = columns * (_atlas->getPixelsHigh() / _itemHeight);
    const auto characters = TextLayout::decode(_text);
    const auto w = static_cast<float>(_itemWidth);
    const auto h = static_cast<float>(_itemHeight);
    for (size_t i = 0; i < characters.size(); ++i) {
        const long cell = static_cast<long>(characters[i]) - _startChar;
        // This also covers a picture smaller than one cell: it has no cells, so the division by
        // zero columns below is not reached.
        if (cell < 0 || cell >= cells)
            continue; // no glyph: the slot stays empty
        // With a start character of 48 and 4 columns, '7' (55) is cell 7, which lies in column 3
        // of row 1.
        const Rect source{static_cast<float>(cell % columns) * w, static_cast<float>(cell / columns) * h, w, h};
        _glyphs.push_back({_atlas.get(), source, {static_cast<float>(i) * w, 0, w, h}});
    }
    setContentSize({static_cast<float>(characters.size()) * w, characters.empty() ? 0 : h});
}

void Label::layoutBMFont() {
    if (!_bmFont) {
        setContentSize({});
        return;
    }
    // Works in two passes: the first places glyphs from the left edge of their line and down from
    // the top, the second aligns and flips them once the widest line and the full height are
    // known.
    const float lineHeight = _bmFont->getLineHeight();
    struct Placed {
        Glyph glyph;
        size_t line;
        float top; // of the glyph, down from the top of the text
    };
    std::vector<Placed> placed;
    // Each entry is its line's pen and in the end its width. The first one exists from the start,
    // so back() is valid for empty text too.
    std::vector<float> lineWidths{0};
    char32_t previous = 0;
    for (char32_t c : TextLayout::decode(_text)) {
        if (c == U'\n') {
            lineWidths.push_back(0);
            // Keeps the last character of one line from being kerned with the first of the next.
            previous = 0;
            continue;
        }
        const BMFontConfiguration::CharDef* def = _bmFont->find(c);
        // An unknown character takes no room and leaves `previous` alone, so its neighbours are
        // kerned as if they touched.
        if (!def)
            continue;
        float& pen = lineWidths.back();
        pen += _bmFont->kerning(previous, c);
        const size_t line = lineWidths.size() - 1;
        placed.push_back({{_bmFont->page(def->page),
                           def->rect,
                           {pen + def->xOffset, 0, def->rect.size.width, def->rect.size.height}},
                          line,
                          static_cast<float>(line) * lineHeight + def->yOffset});
        pen += def->xAdvance;
        previous = c;
    }
    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = _text.empty() ? 0 : lineHeight * static_cast<float>(lineWidths.size());
    for (Placed& p : placed) {
        // A glyph without a page is not drawn, but its advance has already widened the line.
        if (!p.glyph.page)
            continue;
        p.glyph.destination.origin.x += alignedStart(_hAlignment, width, lineWidths[p.line]);
        // Turns a distance from the top into a bottom edge: with a height of 40, a glyph 12 high
        // whose top is 23 down gets y = 40 - 23 - 12 = 5.
        p.glyph.destination.origin.y = height - p.top - p.glyph.destination.size.height;
        _glyphs.push_back(p.glyph);
    }
    setContentSize({width, height});
}

// ---- drawing ----

Color4B Label::tint(const Color4B& base) const {
    // Multiplies channel by channel in whole numbers, rounding down: 200 with 128 gives 25600 /
    // 255 = 100, while 255 leaves the other value as it is.
    const Color3B node = getDisplayedColor();
    return {static_cast<uint8_t>(base.r * node.r / 255), static_cast<uint8_t>(base.g * node.g / 255),
            static_cast<uint8_t>(base.b * node.b / 255), static_cast<uint8_t>(base.a * getDisplayedOpacity() / 255)};
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (_type == Type::SystemFont) {
        drawSystemFont(renderer, worldTransform);
        return;
    }
    // A white base leaves the atlas its own colours, changed only by the node's colour and
    // opacity; `_textColor` is for system text.
    const Color4B color = tint({255, 255, 255, 255});
    for (const Glyph& glyph : _glyphs) {
        renderer.drawTexture(*glyph.page, glyph.source, false, worldTransform, glyph.destination, color, false, false);
    }
}

void Label::drawSystemFont(Renderer& renderer, const AffineTransform& worldTransform) {
    if (renderer.drawsGlyphs() && drawGlyphs(renderer, worldTransform))
        return;
    if (_renderedStale) {
        // Cleared before the attempt, so a failed rendering is not repeated at each draw but waits
        // for the next relayout().
        _renderedStale = false;
        FontFace* face = FontLibrary::getInstance().faceFor(_fontName, _fontSize, _text);
        if (face && !_text.empty())
            _rendered = face->render(_lines, getContentSize(), _hAlignment, _vAlignment);
    }
    if (!_rendered)
        return;
    const Size picture = _rendered->getContentSize();
    // The picture is whole pixels; its top edge lies on the top of the box.
    const Rect destination{0, getContentSize().height - picture.height, picture.width, picture.height};
    // The picture is white with coverage in its alpha, so a new colour needs no new rendering.
    renderer.drawTexture(*_rendered, {{0, 0}, picture}, false, worldTransform, destination, tint(_textColor), false,
                         false);
}

bool Label::drawGlyphs(Renderer& renderer, const AffineTransform& worldTransform) {
    if (_placementStale) {
        _placementStale = false;
        _face = FontLibrary::getInstance().faceFor(_fontName, _fontSize, _text);
        // Empty text counts as not placed and falls through to the picture path, which makes no
        // picture for it either.
        _placed = _face && !_text.empty() &&
                  _face->placeGlyphs(_lines, getContentSize(), _hAlignment, _vAlignment, _placedGlyphs);
    }
    if (!_placed)
        return false;
    // The picture the glyphs stand in for, as FontFace::render makes it and drawSystemFont
    // places it.
    const Size& box = getContentSize();
    const float width = std::ceil(box.width);
    const float height = std::ceil(box.height);
    // Reports success because there is nothing to draw: render() gives no picture for such a box.
    if (width <= 0 || height <= 0)
        return true;
    // A box 20.4 high stands for a picture 21 high at y = -0.6, so the rounding hangs out below
    // the box. A false result sends the caller on to the picture.
    return renderer.drawGlyphs(*_face, _placedGlyphs, worldTransform, {0, box.height - height, width, height},
                               tint(_textColor));
}

bool Label::coversPoint(const Vec2& localPoint, float) const {
    // The whole content box counts, gaps between letters included, and the alpha threshold is
    // ignored.
    return Rect({0, 0}, getContentSize()).containsPoint(localPoint);
}

} // namespace engine
