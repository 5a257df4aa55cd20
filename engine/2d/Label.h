#pragma once

// Label: text in one of three kinds of font.
//   system font     a font name (mapped to a font file by FontLibrary) and a size; wraps at the
//                   width of its dimensions; drawn from a picture of the text made when needed
//   character atlas a picture of equal cells, glyph i showing the character startChar + i
//   bitmap font     an AngelCode text .fnt file and its page pictures

#include "engine/2d/PlacedGlyph.h"
#include "engine/2d/StencilShape.h"
#include "engine/2d/TextAlignment.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;
class FontFace;

// A node that shows text. Without dimensions the content size is the size of the text; with
// dimensions (system font) the text wraps at their width and the content size is the
// dimensions. The anchor starts at the centre. The node colour tints the text; a system-font
// label also has its own text colour.
class Label : public Node, public StencilShape {
public:
    enum class Type { SystemFont, CharMap, BMFont };

    // An empty system-font label ("Arial", 12).
    static RefPtr<Label> create();
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                              const Size& dimensions = {0, 0},
                                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                                              TextVAlignment vAlignment = TextVAlignment::TOP);
    // A missing picture gives a label that shows nothing and has size 0.
    static RefPtr<Label> createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                           int startCharMap);
    // A missing or unreadable font gives a label that shows nothing and has size 0.
    static RefPtr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                          TextHAlignment hAlignment = TextHAlignment::LEFT);
    ~Label() override;

    Type getLabelType() const { return _type; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // System font
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _fontSize; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // Alignment of the lines inside the content box (system and bitmap fonts; vertical only
    // with dimensions).
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment alignment) { setHorizontalAlignment(alignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // The font file (bitmap font) or picture (character atlas) the label uses.
    const std::string& getFontFile() const { return _fontFile; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    bool coversPoint(const Vec2& localPoint, float alphaThreshold) const override;

protected:
    Label();

private:
    // One glyph of an atlas or bitmap font: where it is in its page and where it goes.
    struct Glyph {
        Texture2D* page = nullptr;
        Rect source;
        Rect destination;
    };

    void relayout();
    void layoutSystemFont();
    void layoutCharMap();
    void layoutBMFont();
    void drawSystemFont(Renderer& renderer, const AffineTransform& worldTransform);
    // False when the text cannot be drawn glyph by glyph.
    bool drawGlyphs(Renderer& renderer, const AffineTransform& worldTransform);
    Color4B tint(const Color4B& base) const;

    Type _type = Type::SystemFont;
    std::string _text;
    std::string _fontName = "Arial";
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor;

    // Character atlas
    std::string _fontFile;
    RefPtr<Texture2D> _atlas;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
    // Bitmap font
    std::shared_ptr<const BMFontConfiguration> _bmFont;

    std::vector<Glyph> _glyphs;
    // System font: the wrapped lines, and their picture, made on the first draw after a change.
    std::vector<std::string> _lines;
    RefPtr<Texture2D> _rendered;
    bool _renderedStale = true;
    // The same text glyph by glyph, for renderers that draw glyphs; worked out on the first
    // such draw after a change.
    FontFace* _face = nullptr;
    std::vector<PlacedGlyph> _placedGlyphs;
    bool _placed = false;
    bool _placementStale = true;
};

} // namespace engine
