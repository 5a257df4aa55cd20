/*
 * Checks how text becomes lines, sizes and draw calls. Line breaking is tested alone with an
 * artificial measure, system fonts with tolerances because they depend on the installed files, and
 * the character atlas and bitmap font with exact rectangles from small fixtures. The draw() helper
 * renders a label into a recorder, so a test can compare the size a label reports with what it
 * really draws.
 */
#include "TestSupport.h"

#include "engine/2d/FontLibrary.h"
#include "engine/2d/Label.h"
#include "engine/2d/TextLayout.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

using Call = RecordingRenderer::Call;

// Uses a new recorder for each drawing, so calls from earlier drawings do not add up. The calls
// are returned by value because the recorder dies here.
std::vector<Call> draw(Node& node) {
    RecordingRenderer renderer;
    RenderVisitor(renderer).visit(node);
    return renderer.calls();
}

// ---- line breaking, with every character 10 wide ----

struct WrapCase {
    const char* text;
    // 0 means no limit: the text then breaks at newlines only.
    float width;
    std::vector<std::string> lines;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksWhereTheNextPieceWouldNotFit) {
    const WrapCase& c = GetParam();
    // Counts decoded characters, not bytes. A Chinese character takes three bytes in UTF-8 and
    // would otherwise measure 30.
    const auto tenEach = [](const std::string& s) { return 10.0f * static_cast<float>(TextLayout::decode(s).size()); };
    EXPECT_EQ(TextLayout::wrap(c.text, c.width, tenEach), c.lines);
}

// "one two" is 70 wide and still fits at 70, so the limit is inclusive. Spaces at a break are
// dropped, even two of them. A word too long for a line is cut, and ideographs may break between
// any two. Empty lines are kept, and empty text still gives one line.
INSTANTIATE_TEST_SUITE_P(Cases, TextWrapTest,
                         ::testing::Values(WrapCase{"one two three", 0, {"one two three"}},
                                           WrapCase{"one two three", 75, {"one two", "three"}},
                                           WrapCase{"one two three", 70, {"one two", "three"}},
                                           WrapCase{"one  two", 30, {"one", "two"}},
                                           WrapCase{"abcdefgh", 30, {"abc", "def", "gh"}},
                                           WrapCase{"上海外滩夜景", 20, {"上海", "外滩", "夜景"}},
                                           WrapCase{"Go 上海", 40, {"Go 上", "海"}},
                                           WrapCase{"a\n\nb", 100, {"a", "", "b"}}, WrapCase{"", 50, {""}}));

TEST(TextLayout, MalformedUtf8BytesStandForThemselves) {
    // The two bytes begin a three-byte character whose last byte is absent, so each comes out as a
    // value of its own and no input is lost.
    EXPECT_EQ(TextLayout::decode("a\xe4\xb8"), (std::vector<char32_t>{U'a', 0xe4, 0xb8}));
    EXPECT_EQ(TextLayout::decode("上"), (std::vector<char32_t>{0x4e0a}));
    EXPECT_EQ(TextLayout::encode(0x4e0a), "上");
}

// ---- system font, measured with the installed fonts ----

class SystemFontTest : public Fixture2d {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the measurements below can
        // rely on both fonts.
        if (FontLibrary::getInstance().fileForName("Arial").empty() ||
            FontLibrary::getInstance().fileForName("黑体").empty()) {
            GTEST_SKIP() << "DejaVu Sans or Noto Sans CJK is not installed";
        }
    }
};

TEST_F(SystemFontTest, LatinTextIsMeasuredWithTheRealFont) {
    auto narrow = Label::createWithSystemFont("iiii", "Arial", 20);
    auto wide = Label::createWithSystemFont("WWWW", "Arial", 20);
    auto twiceAsBig = Label::createWithSystemFont("WWWW", "Arial", 40);
    EXPECT_GT(narrow->getContentSize().width, 10);
    EXPECT_GT(wide->getContentSize().width, 3 * narrow->getContentSize().width) << "a proportional font";
    // Doubling the font size doubles the width only roughly, as glyph measures may be rounded at
    // each size.
    EXPECT_NEAR(twiceAsBig->getContentSize().width, 2 * wide->getContentSize().width, 4);
    // DejaVu Sans: about 1.16 em from one line to the next.
    EXPECT_NEAR(wide->getContentSize().height, 23.3f, 1.5f);
    // A misspelt or unknown font name still gives text, measured as in Arial, instead of an empty
    // label.
    EXPECT_EQ(Label::createWithSystemFont("iiii", "Arail", 20)->getContentSize(), narrow->getContentSize());
    EXPECT_EQ(Label::createWithSystemFont("iiii", "Nonesuch", 20)->getContentSize(), narrow->getContentSize());
}

TEST_F(SystemFontTest, ChineseTextInALatinFontUsesTheCjkFont) {
    auto chinese = Label::createWithSystemFont("上海外滩", "Arial", 20);
    auto heiti = Label::createWithSystemFont("上海外滩", "黑体", 20);
    // CJK ideographs are one em wide; Noto Sans CJK lines are about 1.45 em apart.
    EXPECT_NEAR(chinese->getContentSize().width, 80, 1);
    EXPECT_NEAR(chinese->getContentSize().height, 29, 1.5f);
    EXPECT_EQ(chinese->getContentSize(), heiti->getContentSize());
}

TEST_F(SystemFontTest, WithDimensionsTheTextWrapsAndTheBoxIsTheDimensions) {
    // Two ideographs take 40 of the 45; a third would need 60. Six of them make three lines, about
    // 87 high, yet the label reports the full height of 100 it was given.
    auto label = Label::createWithSystemFont("上海外滩夜景", "Arial", 20, {45, 100}, TextHAlignment::CENTER,
                                             TextVAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), (Size{45, 100}));
    // A height of 0 leaves the height to the text.
    auto unbounded = Label::createWithSystemFont("上海外滩夜景", "Arial", 20, {45, 0});
    EXPECT_NEAR(unbounded->getContentSize().height, 3 * 29, 4) << "two ideographs a line";
    EXPECT_EQ(unbounded->getContentSize().width, 45);

    auto words = Label::createWithSystemFont("one two three", "Arial", 20);
    const float oneLine = words->getContentSize().height;
    // One unit less than the text needs forces a single break, hence two lines.
    words->setDimensions(words->getContentSize().width - 1, 0);
    EXPECT_NEAR(words->getContentSize().height, 2 * oneLine, 1);
}

TEST_F(SystemFontTest, TextIsDrawnFromAPictureMadeOnceUntilItChanges) {
    auto label = Label::createWithSystemFont("Hello", "Arial", 20);
    label->setTextColor({0, 255, 0, 255});
    label->setOpacity(128);
    label->setAnchorPoint({0, 0});
    const auto first = draw(*label);
    ASSERT_EQ(first.size(), 1u);
    // Opacity arrives as the alpha of the draw colour, and the text colour is applied when
    // drawing. That is why neither needs a new picture.
    EXPECT_EQ(first[0].color, (Color4B{0, 255, 0, 128}));
    EXPECT_NEAR(first[0].worldBox.size.width, label->getContentSize().width, 1);
    EXPECT_EQ(first[0].texture, "text");
    label->setTextColor({255, 0, 0, 255});
    const auto second = draw(*label);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].textureObject, first[0].textureObject) << "a colour change keeps the picture";
    EXPECT_EQ(second[0].color, (Color4B{255, 0, 0, 128}));

    // Kept to compare with after the string and the font size change, both of which must renew the
    // size as well as the picture.
    const Size before = label->getContentSize();
    label->setString("Hello, world");
    const auto third = draw(*label);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_GT(third[0].worldBox.size.width, first[0].worldBox.size.width) << "the new text is drawn";
    EXPECT_GT(label->getContentSize().width, before.width);
    EXPECT_EQ(label->getString(), "Hello, world");
    label->setSystemFontSize(40);
    // From 20 to 40 the height should about double; 1.5 leaves room for rounding.
    EXPECT_GT(label->getContentSize().height, before.height * 1.5f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
    EXPECT_TRUE(draw(*label).empty());
}

// ---- character atlas and bitmap font ----

using GlyphFontTest = Fixture2d;

TEST_F(GlyphFontTest, CharacterAtlasGlyphsAreCellsLeftToRightThenTopToBottom) {
    // digits.png is 30 x 20: cells of 10 x 10 hold '0' '1' '2' on top and '3' '4' '5' below.
    auto label = Label::createWithCharMap("digits.png", 10, 10, '0');
    label->setString("507");
    // The missing '7' still takes its 10 units, so the label is three cells wide.
    EXPECT_EQ(label->getContentSize(), (Size{30, 10}));
    label->setAnchorPoint({0, 0});
    const auto calls = draw(*label);
    ASSERT_EQ(calls.size(), 2u) << "'7' has no cell; its slot stays empty";
    // '5' is cell 5: with three cells a row that is column 2, row 1, so (20, 10) counted from the
    // top left of the picture. '0' is the next glyph and lands at x 10.
    EXPECT_EQ(calls[0].source, (Rect{20, 10, 10, 10}));
    EXPECT_EQ(calls[0].worldBox, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(calls[1].source, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(calls[1].worldBox, (Rect{10, 0, 10, 10}));
}

TEST_F(GlyphFontTest, BitmapFontPlacesGlyphsByOffsetAdvanceAndKerning) {
    auto label = Label::createWithBMFont("font.fnt", "AB\nA", TextHAlignment::CENTER);
    // Line 1: A advances 6, kerning A-B -1, B advances 7 = 12; two lines of 10.
    EXPECT_EQ(label->getContentSize(), (Size{12, 20}));
    label->setAnchorPoint({0, 0});
    const auto calls = draw(*label);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].source, (Rect{0, 0, 5, 7}));
    EXPECT_EQ(calls[0].worldBox, (Rect{1, 11, 5, 7})); // y offset 2 from the top of line 1
    // A's advance of 6 less 1 for kerning puts the pen at 5.
    EXPECT_EQ(calls[1].worldBox, (Rect{5, 12, 5, 7}));
    // The line starts at (12 - 6) / 2 = 3, and A's offset of 1 makes 4. Its top is at 10, so y is
    // 10 - 2 - 7 = 1.
    EXPECT_EQ(calls[2].worldBox, (Rect{4, 1, 5, 7})); // line 2 (6 wide) centred in 12
}

TEST_F(GlyphFontTest, MissingFontFilesGiveEmptyLabels) {
    ::testing::internal::CaptureStderr();
    auto atlas = Label::createWithCharMap("missing_digits.png", 10, 10, '0');
    auto bitmap = Label::createWithBMFont("missing.fnt", "AB");
    ::testing::internal::GetCapturedStderr();
    // The atlas label gets its text after the failed load and the bitmap label during it; both
    // must stay empty.
    atlas->setString("123");
    EXPECT_EQ(atlas->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(bitmap->getContentSize(), (Size{0, 0}));
    EXPECT_TRUE(draw(*atlas).empty());
    EXPECT_TRUE(draw(*bitmap).empty());
}

} // namespace
