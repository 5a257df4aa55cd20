/*
 * Records the renderer calls for a scene and checks what is drawn, in which order and under which
 * clipping. A test builds widgets, shows them and calls draw(), which visits the whole scene; it
 * then searches the calls by texture or stencil flag and compares boxes in world units.
 */
#include "TestSupport.h"

#include <algorithm>

#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::UiTest;

namespace {

using Kind = RecordingRenderer::Call::Kind;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class DrawOrderTest : public UiTest {
protected:
    // The recorder is not emptied here, so a test that draws more than once calls clear() before
    // it.
    std::vector<RecordingRenderer::Call> draw() {
        RenderVisitor(renderer).visit(*scene);
        return renderer.calls();
    }

    RecordingRenderer renderer;
};

TEST_F(DrawOrderTest, PanelDrawsItsColourThenItsPictureThenItsClippedContent) {
    RefPtr<Layout> panel = Layout::create();
    panel->setContentSize({200, 100});
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor({200, 0, 0});
    panel->setBackGroundColorOpacity(128);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setClippingEnabled(true);
    RefPtr<Button> button = Button::create("pictures/button.png");
    button->setTitleText("OK");
    button->setPosition(100, 50);
    panel->addChild(button);
    // Given after the content: backgrounds still go below it.
    panel->setBackGroundImage("pictures/bar.png");
    show(panel);

    draw();
    const auto draws = renderer.visibleDraws();
    const auto buttonDraw = std::find_if(
        draws.begin(), draws.end(), [](const auto& call) { return endsWith(call.texture, "pictures/button.png"); });
    ASSERT_NE(buttonDraw, draws.end());
    // Depth 1 puts the button inside the panel's clipping, while the background slices checked
    // below must stay at depth 0.
    EXPECT_EQ(buttonDraw->clipDepth, 1);
    EXPECT_EQ(draws.end() - buttonDraw, 2) << "only the title comes after the button";
    EXPECT_EQ(draws.back().clipDepth, 1);

    ASSERT_EQ(draws.front().kind, Kind::FillRect);
    EXPECT_EQ(draws.front().color, (Color4B{200, 0, 0, 128}));
    EXPECT_EQ(draws.front().worldBox, (Rect{0, 0, 200, 100}));
    // Nine slices of the background picture fill the panel between the colour and the content.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // Runs from just after the colour up to the button and grows one box around the slices. With
    // no slice at all the box would keep its 1e9 limits and the checks after the loop would fail.
    for (auto slice = draws.begin() + 1; slice != buttonDraw; ++slice) {
        EXPECT_TRUE(endsWith(slice->texture, "pictures/bar.png"));
        EXPECT_EQ(slice->clipDepth, 0);
        minX = std::min(minX, slice->worldBox.getMinX());
        minY = std::min(minY, slice->worldBox.getMinY());
        maxX = std::max(maxX, slice->worldBox.getMaxX());
        maxY = std::max(maxY, slice->worldBox.getMaxY());
    }
    EXPECT_NEAR(minX, 0, 1e-3);
    EXPECT_NEAR(minY, 0, 1e-3);
    EXPECT_NEAR(maxX, 200, 1e-3);
    EXPECT_NEAR(maxY, 100, 1e-3);
}

TEST_F(DrawOrderTest, LoadingBarShowsItsShareFromItsFixedEnd) {
    struct Case {
        LoadingBar::Direction direction;
        Rect shown;
    };
    // The bar is 200 wide, so 25 percent is 50: x 0 to 50 from the left, 150 to 200 from the
    // right.
    const Case cases[] = {{LoadingBar::Direction::LEFT, {0, 0, 50, 20}},
                          {LoadingBar::Direction::RIGHT, {150, 0, 50, 20}}};
    for (const Case& c : cases) {
        RefPtr<LoadingBar> bar = LoadingBar::create("pictures/bar.png", 25);
        bar->setAnchorPoint({0, 0});
        bar->setDirection(c.direction);
        show(bar);
        renderer.clear();
        const auto calls = draw();
        // The shape written into the stencil is what limits the visible part, so its box is the
        // share to check.
        const auto stencil =
            std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.intoStencil; });
        ASSERT_NE(stencil, calls.end());
        EXPECT_EQ(stencil->worldBox, c.shown);
        // Leaves the scene without this bar, so the first stencil call of the next round belongs
        // to the next bar.
        bar->removeFromParent();
    }
}

} // namespace
