/*
 * Fills a small glyph atlas with letters until it refuses one, checking every glyph's place
 * against those before it, then clears it and goes on. It also checks that a glyph without ink
 * takes no room. Both tests need a current OpenGL ES context, which SetUp obtains before an atlas
 * is built.
 */
#include "GlTestSupport.h"

#include "engine/2d/FontLibrary.h"
#include "engine/render/GlGlyphAtlas.h"

#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// Small pages fill after a few dozen glyphs: each glyph keeps a box of its own inside a page,
// a full atlas says so instead of overwriting, and once cleared it takes glyphs again.
class GlGlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asking for the context also makes it current on this thread. A failure here keeps the
        // test body from running.
        ASSERT_NE(GlEnvironment::context(), nullptr) << GlEnvironment::error();
        face = FontLibrary::getInstance().faceFor("Arial", 20, "A");
        ASSERT_NE(face, nullptr);
    }

    // The right and bottom edges are exclusive, so boxes that merely touch do not overlap and an
    // edge of 64 still fits a page of 64.
    struct Box {
        unsigned texture;
        int x0, y0, x1, y1; // with the border
    };

    static Box boxOf(const GlGlyphAtlas::Glyph& glyph) {
        constexpr int kBorder = GlGlyphAtlas::kBorder;
        return {glyph.texture, glyph.x - kBorder, glyph.y - kBorder, glyph.x + glyph.width + kBorder,
                glyph.y + glyph.height + kBorder};
    }

    FontFace* face = nullptr;
};

TEST_F(GlGlyphAtlasTest, GlyphsKeepApartUntilThePagesAreFull) {
    GlGlyphAtlas atlas(64, 2);
    std::vector<Box> boxes;
    char32_t code = U'A';
    // There are 58 codes from A to z. The loop stops at the first one refused, and that code is
    // used again after the clear.
    for (; code <= U'z'; ++code) {
        const GlGlyphAtlas::Glyph* glyph = atlas.glyphFor(*face, code);
        if (!glyph)
            break;
        ASSERT_NE(glyph->texture, 0u) << "glyph " << static_cast<int>(code) << " has ink";
        const Box box = boxOf(*glyph);
        EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= 64 && box.y1 <= 64) << static_cast<int>(code);
        for (const Box& other : boxes) {
            const bool apart = other.texture != box.texture || box.x1 <= other.x0 || other.x1 <= box.x0 ||
                               box.y1 <= other.y0 || other.y1 <= box.y0;
            EXPECT_TRUE(apart) << "glyph " << static_cast<int>(code) << " overlaps another";
        }
        boxes.push_back(box);
    }
    // Had every glyph fitted, the code would now be one past z and the rest would prove nothing.
    ASSERT_LE(code, U'z') << "two small pages cannot hold every letter";
    EXPECT_EQ(atlas.pageCount(), 2u);
    EXPECT_NE(atlas.glyphFor(*face, U'A'), nullptr) << "a glyph already in is found when the pages are full";

    atlas.clear();
    EXPECT_NE(atlas.glyphFor(*face, code), nullptr);
    // One glyph alone needs a single page, so a count of 2 means that clearing keeps the pages for
    // reuse.
    EXPECT_EQ(atlas.pageCount(), 2u);
}

TEST_F(GlGlyphAtlasTest, ASpaceHasNoInkToKeep) {
    GlGlyphAtlas atlas;
    const GlGlyphAtlas::Glyph* space = atlas.glyphFor(*face, U' ');
    // A space gives a glyph with texture 0, whereas null means there was no room. Pages are made
    // on demand, so the count stays 0.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->texture, 0u);
    EXPECT_EQ(atlas.pageCount(), 0u);
}

} // namespace
