/*
 * Opens an SDL window on the fixture's display and checks what it draws and how it turns events
 * into touches, typed text and a quit request. SetUp creates and installs the view, so the
 * inherited scene is shown through it. Tests push made-up events into SDL's queue, where they wait
 * until pollEvents or runLoop takes them. Pictures are checked through a screenshot or a pixel
 * read from the renderer. Window pixels count y downwards and design points upwards, so expected
 * positions are flipped as well as scaled.
 */
#include "RenderTestSupport.h"
#include "TemporaryFolder.h"
#include "XvfbDisplay.h"

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/LayerColor.h"
#include "engine/base/Touch.h"
#include "engine/platform/SdlWindowView.h"
#include "engine/render/EglSurfacelessContext.h"
#include "engine/ui/TextField.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace engine;
using namespace render_test;
using namespace test_support;

namespace {

// A 320 x 480 window: half a design point per pixel.
class WindowTest : public RenderTest {
protected:
    WindowTest() : RenderTest({320, 480}) {}

    void SetUp() override {
        if (!display.available())
            GTEST_SKIP() << "no display, and no virtual display server to start";
        // A machine without a display skips the test, but an available display that reports an
        // error fails it.
        ASSERT_EQ(display.error(), "");
        // Tests before may have left their windowless context current.
        EglSurfacelessContext::releaseCurrent();
        view = SdlWindowView::create("Lumora", {320, 480}, prefersGpu());
        ASSERT_NE(view, nullptr);
        view->install();
        // Whatever the window system has to say about the new window comes first.
        view->pollEvents();
    }

    // SetUp asks this when it creates the window. SetUp runs after construction, so an override in
    // a derived fixture takes effect, which it would not in a call from the constructor.
    virtual bool prefersGpu() const { return true; }

    // The window closes before the display goes away.
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp skipped or failed, so view may still be null
        // here.
        host.director().reset();
        view.reset();
    }

    // SDL copies the event into its queue, so the address of this short-lived parameter is enough.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }

    // Takes window pixels counted from the top left. Motion and button events keep their position
    // in different members of the SDL_Event union, so the type decides which one is filled. For
    // motion the button argument is ignored and motion.state stays zero, even in the middle of a
    // drag.
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }

    static void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is never written, so the text stays
        // null-terminated; longer text is cut.
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        push(event);
    }

    static void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }

    // Declared before view because members are destroyed in reverse order: a view still held at
    // that point goes before its display.
    XvfbDisplay display;
    RefPtr<SdlWindowView> view;
};

// The virtual display has Mesa's GL, so a window asked to draw on the GPU does.
class WindowRendererTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    bool prefersGpu() const override { return GetParam(); }
};

// The blue layer is 320 points wide and covers the left half of the red one. At half a pixel per
// point the edge falls at x = 160, so pixel 80 is blue and pixel 240 is red.
TEST_P(WindowRendererTest, ShowsTheRunningSceneAndItsScreenshotHasIt) {
    EXPECT_EQ(view->drawsOnGpu(), GetParam());
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 640, 960));
    scene->addChild(LayerColor::create({0, 0, 255, 255}, 320, 960));
    view->runFrame();

    const test_support::TemporaryFolder folder{"lumora-render"};
    const std::string path = folder / "window.png";
    ASSERT_TRUE(view->writeScreenshot(path)) << view->lastError();
    auto shot = Texture2D::createWithFile(path);
    ASSERT_NE(shot, nullptr);
    const PixelView pixels = shot->getPixels();
    ASSERT_NE(pixels.data, nullptr);
    ASSERT_EQ(pixels.width, 320);
    ASSERT_EQ(pixels.height, 480);
    const auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, which need not equal width * 4. Alpha is set to 255 below,
        // so only the colour channels are compared.
        const uint8_t* p = pixels.data + y * pixels.pitch + x * 4;
        return Color4B{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(pixel(80, 240), kBlue);
    EXPECT_EQ(pixel(240, 240), kRed);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowRendererTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Gpu" : "Software"; });

// Where no GL context can be made the window still opens, and draws in software.
class WindowWithoutGlTest : public WindowTest {
protected:
    // The library paths must be set before the window is created and are cleared afterwards so
    // that later tests in this process can find GL again. A skip or a failed assertion in
    // WindowTest::SetUp returns from that function only, so the variables are cleared then too.
    void SetUp() override {
        setenv("SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so.1", 1);
        setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
        WindowTest::SetUp();
        unsetenv("SDL_OPENGL_LIBRARY");
        unsetenv("SDL_VIDEO_EGL_DRIVER");
    }
};

TEST_F(WindowWithoutGlTest, FallsBackToSoftware) {
    EXPECT_FALSE(view->drawsOnGpu());
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 640, 960));
    view->runFrame();
    EXPECT_EQ(view->renderer().pixelAt(160, 240), kRed);
}

// With a 320 x 480 window over a 640 x 960 design, pixel (x, y) is design point (2x, 960 - 2y):
// the press at (100, 400) is (200, 160) and the release at (140, 360) is (280, 240).
TEST_F(WindowTest, TheLeftButtonIsAFingerInDesignCoordinates) {
    struct Seen {
        const char* phase;
        Vec2 at;
    };
    std::vector<Seen> seen;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t) {
        seen.push_back({"began", t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](Touch* t) { seen.push_back({"moved", t->getLocation()}); };
    listener->onTouchEnded = [&](Touch* t) { seen.push_back({"ended", t->getLocation()}); };
    host.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);

    pushMouse(SDL_MOUSEMOTION, 10, 10); // no button held: no touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 400);
    pushMouse(SDL_MOUSEMOTION, 120, 380);
    pushMouse(SDL_MOUSEBUTTONUP, 140, 360);
    view->pollEvents();

    // Exactly three also shows that the free motion and the right button gave no touch, and it
    // keeps the loop below within expected.
    ASSERT_EQ(seen.size(), 3u);
    const Seen expected[] = {{"began", {200, 160}}, {"moved", {240, 200}}, {"ended", {280, 240}}};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_STREQ(seen[i].phase, expected[i].phase);
        EXPECT_EQ(seen[i].at, expected[i].at) << seen[i].phase;
    }
}

TEST_F(WindowTest, TypingGoesToTheFieldAttachedLast) {
    auto first = ui::TextField::create("first", "Arial", 20);
    first->setPosition({100, 300});
    scene->addChild(first);
    auto second = ui::TextField::create("second", "Arial", 20);
    second->setPosition({100, 600});
    scene->addChild(second);

    pushText("lost"); // nothing attached yet
    // Polled before the field is attached; left in the queue, "lost" would be delivered together
    // with "ab".
    view->pollEvents();
    first->attachWithIME();
    pushText("ab");
    view->pollEvents();
    EXPECT_EQ(first->getString(), "ab");

    // A tap on the second field takes the keyboard from the first.
    const Vec2 target = HeadlessHost::centreOf(*second);
    // Turns the design point back into a window pixel: halved, with y flipped. A target y of 600
    // gives 480 - 300 = 180.
    pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(target.x / 2), static_cast<int>(480 - target.y / 2));
    pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(target.x / 2), static_cast<int>(480 - target.y / 2));
    // One poll handles the queue in order, so the tap has moved the keyboard before the text
    // arrives, and the backspace then takes the z off "xyz".
    pushText("xyz");
    pushKey(SDLK_BACKSPACE);
    view->pollEvents();
    EXPECT_FALSE(first->isAttachedWithIME());
    EXPECT_EQ(first->getString(), "ab");
    EXPECT_EQ(second->getString(), "xy");

    pushKey(SDLK_RETURN);
    view->pollEvents();
    EXPECT_FALSE(second->isAttachedWithIME());
}

// A window made wider or taller than the design shows the whole design, centred between
// black bars, and a click lands where the picture shows it.
TEST_F(WindowTest, AResizedWindowLetterboxesThePictureAndMapsTouchesIntoIt) {
    std::vector<Vec2> touched;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t) {
        touched.push_back(t->getLocation());
        return true;
    };
    host.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 640, 960));

    // The picture takes the smaller of the two scales and the rest is split evenly. For 640 x 480
    // the scales are 1 and 0.5, so the picture is 320 x 480 and the spare 320 pixels leave 160 on
    // each side.
    const struct {
        int width, height;
        Vec2 origin;
        Size picture;
    } sizes[] = {
        {640, 480, {160, 0}, {320, 480}}, // wide: bars left and right
        {320, 600, {0, 60}, {320, 480}},  // tall: bars above and below
        {480, 720, {0, 0}, {480, 720}},   // the design's shape: no bars
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        view->setFrameSize({static_cast<float>(size.width), static_cast<float>(size.height)});
        const auto settled = [&] {
            return view->letterbox().pictureSize() == size.picture && view->letterbox().pictureOrigin() == size.origin;
        };
        // The new size may take a while to come back from the window system, so this polls up to
        // 50 times with 10 ms between, about half a second. If it never settles, the assertion
        // below shows the size reached.
        for (int i = 0; i < 50 && !settled(); ++i) {
            view->pollEvents();
            usleep(10000);
        }
        ASSERT_EQ(view->letterbox().pictureSize(), size.picture);
        EXPECT_EQ(view->letterbox().pictureOrigin(), size.origin);
        EXPECT_EQ(host.director().getVisibleSize(), Size(640, 960)) << "the design keeps its shape";

        touched.clear();
        // For 640 x 480 this is 0.5, so the click goes to x = 160 + 80 = 240 and y = 240 * 0.5 =
        // 120. For 480 x 720 it is 0.75, which gives (120, 180).
        const float perPoint = size.picture.height / 960;
        // The design point (160, 720) and a point on the bar, or just outside the picture.
        const int x = static_cast<int>(size.origin.x + 160 * perPoint);
        const int y = static_cast<int>(size.origin.y + (960 - 720) * perPoint);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        // The window's last pixel lies on a bar when there are bars and on the picture when there
        // are none, hence one touch or two below.
        pushMouse(SDL_MOUSEBUTTONDOWN, size.width - 1, size.height - 1);
        pushMouse(SDL_MOUSEBUTTONUP, size.width - 1, size.height - 1);
        view->pollEvents();
        ASSERT_FALSE(touched.empty());
        // Clicks land on whole pixels, and at half a pixel per point one pixel spans two design
        // points.
        EXPECT_NEAR(touched[0].x, 160, 2);
        EXPECT_NEAR(touched[0].y, 720, 2);
        EXPECT_EQ(touched.size(), size.origin == Vec2() ? 2u : 1u) << "a click on a bar touches nothing";

        view->runFrame();
        const test_support::TemporaryFolder folder{"lumora-render"};
        const std::string path = folder / "window.png";
        ASSERT_TRUE(view->writeScreenshot(path)) << view->lastError();
        auto shot = Texture2D::createWithFile(path);
        ASSERT_NE(shot, nullptr);
        const PixelView pixels = shot->getPixels();
        const auto pixel = [&](int px, int py) {
            const uint8_t* p = pixels.data + py * pixels.pitch + px * 4;
            return Color4B{p[0], p[1], p[2], 255};
        };
        EXPECT_EQ(pixel(pixels.width / 2, pixels.height / 2), kRed);
        // A software window's screenshot is the whole window, bars and all; a GL window's is
        // the picture it drew.
        const bool wholeWindow = pixels.width == size.width && pixels.height == size.height;
        if (wholeWindow && !(size.origin == Vec2()))
            EXPECT_EQ(pixel(0, 0), Color4B(0, 0, 0, 255)) << "the bar is black";
    }
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The quit event is already queued, so the loop ends by itself; if it were not heeded, this
    // call would hang instead of failing.
    view->runLoop();
    EXPECT_TRUE(view->isQuitRequested());
}

} // namespace
