/*
 * Loads atlases into the sprite frame cache and checks that sprites made from their frames have
 * the right size, source rectangle and place on screen. Frames may be trimmed or stored turned,
 * and drawing must undo both. The rest covers failure and removal: missing names and files are
 * reported on stderr without breaking the caller, and sprites outlive the removal of their frames.
 */
#include "TestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

class SpriteFrameCacheTest : public Fixture2d {
protected:
    // The cache is a singleton, so sprites created by frame name look in this same object.
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();

    // For nodes that draw exactly once. The count is expected, not asserted, because an assertion
    // cannot leave a function that returns a value; an empty call stands in when nothing was
    // drawn.
    RecordingRenderer::Call drawOf(Node& node) {
        RecordingRenderer renderer;
        RenderVisitor(renderer).visit(node);
        EXPECT_EQ(renderer.calls().size(), 1u);
        return renderer.calls().empty() ? RecordingRenderer::Call{} : renderer.calls().front();
    }
};

TEST_F(SpriteFrameCacheTest, AtlasFramesComeWithTheirTextureRectAndTrim) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* plain = frames.getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), TextureCache::getInstance().getTextureForKey("atlas.png"));
    EXPECT_EQ(plain->getRect(), (Rect{0, 0, 10, 12}));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSize(), (Size{14, 18}));

    // The trimmed 10 x 12 region sits 1 right of and 2 below the centre of its 14 x 18 box.
    auto sprite = Sprite::createWithSpriteFrameName("plain.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{14, 18}));
    EXPECT_EQ(sprite->getPictureName(), "plain.png");
    sprite->setAnchorPoint({0, 0});
    const auto call = drawOf(*sprite);
    EXPECT_EQ(call.source, (Rect{0, 0, 10, 12}));
    // Centred, the region would start at ((14 - 10) / 2, (18 - 12) / 2) = (2, 3). Moving 1 right
    // and 2 down gives (3, 1).
    EXPECT_EQ(call.worldBox, (Rect{3, 1, 10, 12}));
}

TEST_F(SpriteFrameCacheTest, ARotatedFrameStandsUprightWithItsOwnSize) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas.plist"));
    auto sprite = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 20}));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    sprite->setAnchorPoint({0, 0});
    const auto call = drawOf(*sprite);
    EXPECT_TRUE(call.rotated);
    // The box is 8 wide and 20 high, as the picture was before it was turned for the atlas.
    EXPECT_EQ(call.worldBox, (Rect{0, 0, 8, 20}));

    // The upright top half is opaque in the fixture; the alpha test must find it there.
    EXPECT_TRUE(sprite->coversPoint({4, 15}, 0.5f));
    EXPECT_FALSE(sprite->coversPoint({4, 5}, 0.5f));
    EXPECT_TRUE(sprite->coversPoint({4, 5}, 1.0f)) << "a threshold of 1 takes the whole box";
}

TEST_F(SpriteFrameCacheTest, MissingFramesAreReportedOncePerNameAndGiveEmptySprites) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(frames.getSpriteFrameByName("nowhere.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("nowhere.png"), nullptr);
    auto sprite = Sprite::createWithSpriteFrameName("nowhere_either.png");
    // Three failed lookups give two lines, because the repeated name is reported once.
    EXPECT_EQ(lineCount(::testing::internal::GetCapturedStderr()), 2);
    // The sprite exists but is empty, so callers need no null check.
    EXPECT_TRUE(sprite->isEmpty());
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
}

TEST_F(SpriteFrameCacheTest, AnAtlasWhoseTextureIsMissingLoadsNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(frames.addSpriteFramesWithFile("no_texture.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("not_there.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("lost.png"), nullptr);
    // One line for each of the three failed calls above.
    EXPECT_EQ(lineCount(::testing::internal::GetCapturedStderr()), 3);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("no_texture.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovingFramesLeavesSpritesThatHoldThem) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas.plist"));
    auto sprite = Sprite::createWithSpriteFrameName("plain.png");
    // Removes the names from the cache, while the sprite keeps what it needs to go on showing its
    // picture.
    frames.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("atlas.plist"));
    ::testing::internal::CaptureStderr();
    // Captured because looking up a removed name reports it as missing.
    EXPECT_EQ(frames.getSpriteFrameByName("plain.png"), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sprite->getContentSize(), (Size{14, 18}));
    EXPECT_TRUE(frames.addSpriteFramesWithFile("atlas.plist")) << "the list loads again after removal";
}

} // namespace
