/*
 * Checks that picture sizes are read from file headers and how the texture cache treats good,
 * missing and broken pictures. The header reader runs as one parameterised test over a table of
 * files, while the cache tests go through Fixture2d and its fixture lookups. Failed loads are
 * judged by the null they give and by the lines they write to stderr.
 */
#include "TestSupport.h"

#include "engine/2d/ImageHeader.h"
#include "engine/2d/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

// The width and height count only when readable is true; otherwise they are 0 and are not
// compared.
struct HeaderCase {
    const char* file;
    bool readable;
    int width;
    int height;
};

class ImageHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeaderTest, ReadsTheSizeFromTheHeader) {
    const HeaderCase& c = GetParam();
    const auto size = ImageHeader::readSize(fixtureFolder() + c.file);
    ASSERT_EQ(size.has_value(), c.readable);
    if (!c.readable)
        return;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageHeaderTest,
                         ::testing::Values(HeaderCase{"blue_6x3.png", true, 6, 3},
                                           HeaderCase{"green_5x7.jpg", true, 5, 7},
                                           HeaderCase{"broken.png", false, 0, 0}, HeaderCase{"broken.jpg", false, 0, 0},
                                           HeaderCase{"atlas.plist", false, 0, 0},
                                           HeaderCase{"not_there.png", false, 0, 0}));

using TextureCacheTest = Fixture2d;

TEST_F(TextureCacheTest, SizesComeFromTheHeaderAndPixelsOnlyWhenNeeded) {
    Texture2D* texture = TextureCache::getInstance().addImage("half_alpha.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), (Size{8, 4}));
    // This has to be checked before the first alphaAt, because reading a pixel is what decodes the
    // picture.
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(TextureCache::getInstance().addImage("half_alpha.png"), texture);

    EXPECT_EQ(texture->alphaAt(0, 0), 255);
    EXPECT_EQ(texture->alphaAt(7, 3), 0);
    // The columns of an 8 x 4 picture run from 0 to 7, so x = 8 is just outside and gives no value
    // rather than an alpha of 0.
    EXPECT_EQ(texture->alphaAt(8, 0), std::nullopt);
    EXPECT_TRUE(texture->isDecoded());
    const PixelView pixels = texture->getPixels();
    EXPECT_EQ(pixels.width, 8);
    EXPECT_EQ(pixels.data[3], 255); // R, G, B, A order
}

TEST_F(TextureCacheTest, AMissingOrBrokenPictureIsReportedOnceAndGivesNull) {
    for (const char* file : {"missing_once.png", "broken.png"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TextureCache::getInstance().addImage(file), nullptr);
        // The second request must give null again without a second line in the log.
        EXPECT_EQ(TextureCache::getInstance().addImage(file), nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find(file), std::string::npos);
    }
}

TEST_F(TextureCacheTest, AMissingPictureGivesAnEmptySpriteThatDrawsNothing) {
    ::testing::internal::CaptureStderr();
    auto sprite = Sprite::create("missing_sprite.png");
    auto again = Sprite::create("missing_sprite.png");
    // Two sprites ask for the same missing picture, yet only one line is written.
    EXPECT_EQ(lineCount(::testing::internal::GetCapturedStderr()), 1);
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isEmpty());
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));

    RecordingRenderer renderer;
    RenderVisitor(renderer).visit(*sprite);
    EXPECT_TRUE(renderer.calls().empty());
}

} // namespace
