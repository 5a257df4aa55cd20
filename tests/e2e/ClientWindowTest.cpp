// The client in a window, on a virtual framebuffer when the test machine has no display.

#include "E2eFixture.h"
#include "XvfbDisplay.h"

namespace e2e {
namespace {

class ClientWindow : public E2eFixture {};

TEST_F(ClientWindow, ScreenshotShowsTheSplash) {
    test_support::XvfbDisplay display;
    if (!display.available())
        GTEST_SKIP() << "no display and no Xvfb";
    ASSERT_EQ(display.error(), "");
    LumoraClient::Setup windowed = setup();
    windowed.headless = false;
    // No sound card on a test machine: the mixer plays into nothing rather than failing.
    windowed.environment = {{"DISPLAY", display.display()}, {"SDL_AUDIODRIVER", "dummy"}};
    LumoraClient client(windowed);

    // Half way into its fade: every window frame is drawn, and a sanitizer build draws slowly.
    must(client, {{"cmd", "advance"}, {"seconds", 0.5}});
    const std::string shot = folder / "window.png";
    must(client, {{"cmd", "screenshot"}, {"path", shot}});
    // The window's size, not the headless picture's: the window drew it.
    expectPicture(shot, 480, 720);
    EXPECT_EQ(client.quit(), 0);
}

} // namespace
} // namespace e2e
