/*
 * Checks that FontFace::placeGlyphs and FontFace::render agree on the same text. Each case goes
 * through lay, which finds the face, wraps the text and settles the box; those lines and that box
 * are then handed to both calls. The bitmaps of the placed glyphs are put together by overlay, and
 * the test counts the pixels whose alpha differs from that of the rendered texture. One more test
 * covers Latin text in the CJK font, where placeGlyphs has to answer false.
 */
#include "RenderTestSupport.h"

#include "engine/2d/FontLibrary.h"
#include "engine/2d/TextLayout.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Text drawn glyph by glyph must give the very picture of the whole text: each glyph's
// bitmap, laid where placeGlyphs puts it, lands on the same pixels, lines, alignments and the
// box's cut edges included.
struct Text {
    const char* name;
    const char* font;
    float size;
    const char* text;
    Size box; // 0 x 0: the size of the text
    TextHAlignment hAlignment;
    TextVAlignment vAlignment;
};

// gtest finds this by argument-dependent lookup and so prints a failing case by its name instead
// of as raw bytes.
void PrintTo(const Text& text, std::ostream* out) { *out << text.name; }

class GlyphPlacementTest : public ::testing::TestWithParam<Text> {
protected:
    // What both placeGlyphs and render are given. A null face means that no font was found, and
    // then lines and box are left empty.
    struct Laid {
        FontFace* face = nullptr;
        std::vector<std::string> lines;
        Size box;
    };

    static Laid lay(const Text& text) {
        Laid laid;
        laid.face = FontLibrary::getInstance().faceFor(text.font, text.size, text.text);
        // Leaves before anything is measured through the null pointer; the ASSERT_NE in the test
        // then stops the case.
        if (!laid.face)
            return laid;
        FontFace& face = *laid.face;
        // Measured with the face that draws later, so the breaks suit its glyph widths. A case
        // without a box passes a width of 0 here, since the widest line is known only after
        // wrapping.
        laid.lines = TextLayout::wrap(text.text, text.box.width, [&](const std::string& l) { return face.measure(l); });
        float widest = 0;
        for (const std::string& line : laid.lines)
            widest = std::max(widest, face.measure(line));
        // Each side falls back on its own: {200, 70} is kept as it is, while {} becomes the widest
        // line by the line height times the number of lines.
        laid.box = {text.box.width > 0 ? text.box.width : widest,
                    text.box.height > 0 ? text.box.height : face.lineHeight() * static_cast<float>(laid.lines.size())};
        return laid;
    }

    // The alpha of every pixel of the picture the glyphs make.
    static std::vector<uint8_t> overlay(const FontFace& face, const std::vector<PlacedGlyph>& glyphs, int width,
                                        int height) {
        // Starts at 0, so a pixel that no glyph reaches must be fully transparent in the rendered
        // text as well.
        std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 0);
        for (const PlacedGlyph& glyph : glyphs) {
            const FontFace::Bitmap bitmap = face.renderGlyph(glyph.code);
            for (int y = 0; y < bitmap.height; ++y) {
                for (int x = 0; x < bitmap.width; ++x) {
                    const int px = glyph.x + x;
                    const int py = glyph.y + y;
                    // A glyph may hang over the edge of a box that is too small for the text. Its
                    // outer part is dropped, as the picture's edge cuts it, and without the test
                    // the write below would leave the buffer.
                    if (px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    uint8_t& a = alpha[static_cast<size_t>(py) * width + px];
                    // Where two bitmaps overlap the larger alpha stays, not the sum: 100 and 180
                    // give 180, in either order.
                    a = std::max(a, bitmap.alpha[static_cast<size_t>(y) * bitmap.width + x]);
                }
            }
        }
        return alpha;
    }
};

TEST_P(GlyphPlacementTest, GlyphsLaidOutMakeThePictureOfTheText) {
    const Text& text = GetParam();
    const Laid laid = lay(text);
    ASSERT_NE(laid.face, nullptr);
    std::vector<PlacedGlyph> glyphs;
    ASSERT_TRUE(laid.face->placeGlyphs(laid.lines, laid.box, text.hAlignment, text.vAlignment, glyphs));
    const RefPtr<Texture2D> picture = laid.face->render(laid.lines, laid.box, text.hAlignment, text.vAlignment);
    ASSERT_TRUE(picture);
    const PixelView pixels = picture->getPixels();
    // Sized by the picture rather than by laid.box, whose sides may be fractions, so that both are
    // compared on one pixel grid.
    const std::vector<uint8_t> alpha = overlay(*laid.face, glyphs, pixels.width, pixels.height);
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // Texture pixels take four bytes with alpha last, and their rows are pitch bytes
            // apart; the overlay holds one byte a pixel with no space between rows.
            const uint8_t expected = pixels.data[static_cast<size_t>(y) * pixels.pitch + x * 4 + 3];
            inked += expected != 0 ? 1 : 0;
            differing += alpha[static_cast<size_t>(y) * pixels.width + x] != expected ? 1 : 0;
        }
    }
    // Two blank pictures would differ nowhere, so some ink is required before the comparison means
    // anything.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(differing, 0) << "of " << pixels.width * pixels.height << " pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphPlacementTest,
    ::testing::Values(
        Text{"Latin", "Arial", 24, "Lumora 1,250,000 jÅgy", {}, TextHAlignment::LEFT, TextVAlignment::TOP},
        Text{
            "PairsTheLatinFontLeavesAlone", "Arial", 20, "AVATAR To Wa", {}, TextHAlignment::LEFT, TextVAlignment::TOP},
        Text{"Chinese", "黑体", 22, "欢迎来到大厅，您好！", {}, TextHAlignment::LEFT, TextVAlignment::TOP},
        Text{"LinesCentredInABox",
             "Arial",
             18,
             "Welcome back,\nplayer twelve",
             {200, 70},
             TextHAlignment::CENTER,
             TextVAlignment::CENTER},
        Text{"RightAlignedAndCutOff",
             "Arial",
             20,
             "A text much wider than its box",
             {90, 30},
             TextHAlignment::RIGHT,
             TextVAlignment::BOTTOM}),
    [](const auto& info) { return std::string(info.param.name); });

// The same words pass in Arial as PairsTheLatinFontLeavesAlone. In the CJK font shaping moves
// pairs of glyphs together, so bitmaps laid one by one would not make the picture, and placeGlyphs
// must say so by returning false.
TEST(GlyphPlacement, ShapedPairsAreLeftToThePicture) {
    FontFace* face = FontLibrary::getInstance().faceFor("黑体", 22, "AVATAR");
    ASSERT_NE(face, nullptr);
    std::vector<PlacedGlyph> glyphs;
    EXPECT_FALSE(face->placeGlyphs({"AVATAR To Wa"}, {200, 40}, TextHAlignment::LEFT, TextVAlignment::TOP, glyphs));
}

} // namespace
