#include "NodeDump.h"
#include "EngineFixtures.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TextureCache.h"

#include <gtest/gtest.h>

namespace {

// A dump names a picture as the game asked for it, never by where this machine keeps it, so
// that a recorded scene's hash holds on any machine.
TEST(NodeDumpTest, PicturesAreNamedAsAskedForNotByTheirPathOnDisk) {
    test_support::lookUpOnlyIn(test_support::engineFixtureFolder("2d"));
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage("button.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getPath(), "button.png");

    const engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture);
    const engine::RefPtr<engine::ParticleSystem> particles = engine::ParticleSystem::create(4);
    particles->setTexture(texture);

    EXPECT_EQ(NodeDump::pictureOf(*sprite), "button.png");
    EXPECT_EQ(NodeDump::pictureOf(*particles), "button.png");
}

} // namespace
