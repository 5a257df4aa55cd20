#include "RenderTestSupport.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scale9Sprite.h"

using namespace engine;
using namespace render_test;

namespace {

using PictureDetailTest = RenderTest;

// Pixels whose centres lie inside `box` (design space, at the view scale of 1).
template <class Check>
void forEachPixelIn(const Rect& box, float inset, const SdlRenderer& renderer, Check&& check) {
    const int height = renderer.getPixelsHigh();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < renderer.getPixelsWide(); ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f};
            const bool inside = centre.x > box.getMinX() + inset && centre.x < box.getMaxX() - inset &&
                                centre.y > box.getMinY() + inset && centre.y < box.getMaxY() - inset;
            check(renderer.pixelAt(x, y), inside);
        }
    }
}

TEST_F(PictureDetailTest, ALabelDrawsItsTextInsideItsBoxInItsColour) {
    auto label = Label::createWithSystemFont("HELLO", "Arial", 40);
    label->setPosition(320, 480);
    label->setColor({255, 0, 0});
    scene->addChild(label);
    render();

    int inside = 0;
    int outside = 0;
    bool onlyRed = true;
    forEachPixelIn(label->getWorldBoundingBox(), 0, renderer, [&](const Color4B& pixel, bool within) {
        if (pixel == kBlack)
            return;
        (within ? inside : outside)++;
        onlyRed = onlyRed && pixel.g == 0 && pixel.b == 0;
    });
    const Size size = label->getContentSize();
    EXPECT_GT(inside, static_cast<int>(size.width * size.height / 10));
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(onlyRed);
}

// frame.png: 6 x 6, a one-pixel red border around white. Stretched to an odd size at a
// fractional place, its nine pieces must meet without a gap, and its border must stay on the edge.
TEST_F(PictureDetailTest, ANineSliceHasNoSeamsBetweenItsPieces) {
    auto frame = Scale9Sprite::create("frame.png");
    frame->setContentSize({101, 61});
    frame->setPosition(200.3f, 300.7f);
    scene->addChild(frame);
    render();

    const Rect box = frame->getWorldBoundingBox();
    int gaps = 0;
    forEachPixelIn(box, 0.5f, renderer, [&](const Color4B& pixel, bool within) { gaps += within && pixel.r < 250; });
    EXPECT_EQ(gaps, 0);
    EXPECT_PRED2(near, at({box.getMidX(), box.getMidY()}), kWhite);
    EXPECT_GT(at({box.getMinX() + 0.6f, box.getMidY()}).r, 250);
    EXPECT_LT(at({box.getMinX() + 0.6f, box.getMidY()}).g, 200);
}

} // namespace
