/*
 * Runs the application's start: init() reads tables and strings, launch() sets up the view and the
 * splash, and the login scene follows after three seconds. The tables belong to the process, so
 * they are overwritten with markers before init() to keep data from an earlier test from passing
 * as freshly read. Time moves only with the host's frames, which lets the tests stop one frame
 * before or after an event. A test has to launch before it asks for the splash picture.
 */
#include "AppTestSupport.h"

#include "core/Achievements.h"
#include "core/Config.h"
#include "core/GameApp.h"
#include "core/Items.h"
#include "core/LocalLabel.h"
#include "core/Strings.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

#include <map>
#include <vector>

namespace {

// Leaves a one-row marker in every process-wide table, so that a test sees whether start-up
// really read the shipped files.
void fillWithMarkers() {
    Config::instance().loadFromText("ServerIP marker\n");
    Items::instance().loadFromText("id\tname\tpicture\tnote\tchipPrice\tgoldPrice\tvalue6\tduration\n"
                                   "99\tMarker\tnone\tnone\t1\t0\t0\t1\n");
    Achievements::instance().loadFromText(
        "key\ttype\tsubType\tlevel\tname\tcondition\ttarget\trewardChips\trewardGold\n"
        "257\t0\t1\t1\tMarker\tnone\t1\t1\t0\n");
    Strings::instance().loadFromText("xx", "key\txx\nlogin_kick_out\tmarker\n");
    // The base fixture has registered this class already. Taking it out means that a layout with a
    // translated label loads only if init() registers it again.
    engine::ui::LayoutReader::unregisterCustomClass("CustomLabel");
}

// The text a layout's translated label shows, or "unloadable".
std::string customLabelText() {
    auto root = engine::ui::LayoutReader::loadString(
        R"({"root": {"class": "Layout", "children": [
            {"class": "CustomLabel", "name": "Label", "custom": {"LocalString": "login_kick_out"}}]}})",
        "start-up.json");
    // A layout that fails to load and a label of the wrong type give the same text, so the
    // caller's comparison fails instead of a null pointer being used.
    if (!root)
        return "unloadable";
    const auto* label = dynamic_cast<LocalLabel*>(engine::ui::Helper::seekWidgetByName(root, "Label"));
    return label ? label->getString() : "unloadable";
}

std::size_t achievementCount() {
    std::map<std::int32_t, Achievement> all;
    Achievements::instance().getAll(all);
    return all.size();
}

class StartUp : public AppFixture {
protected:
    // Passes the frame size on, so that a derived fixture can start on another screen.
    explicit StartUp(engine::Size frameSize = {640, 960}) : AppFixture(frameSize) {}

    // Launches and runs the first frame, in which the splash scene enters.
    void launch() {
        app.applicationDidFinishLaunching();
        host.frame();
    }
    // The first child of the current scene. The pointer is good only while the splash scene lives,
    // so a test that looks at it later holds a RefPtr.
    engine::Node* splashPicture() { return host.scene()->getChildren().front().get(); }

    GameApp app;
};

TEST_F(StartUp, LoadsTheTablesTheStringsOfTheDeviceLanguageAndTheTranslatedLabel) {
    // Only the language part decides: zh_TW gets the same strings as zh_CN, and French, which has
    // none of its own here, gets English.
    const struct {
        const char* device;
        const char* strings;
        const char* kickOut;
    } cases[] = {
        {"en_US.UTF-8", "en", "Your account has logged in on another device."},
        {"fr_FR", "en", "Your account has logged in on another device."},
        {"zh_CN.UTF-8", "cn", "您的账号已在其他设备上登录。"},
        {"zh_TW", "cn", "您的账号已在其他设备上登录。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        fillWithMarkers();
        // Set before init(), which chooses the strings by it.
        engine::DeviceLanguage::setOverride(c.device);
        app.init();
        EXPECT_EQ(Config::instance().val("ServerIP"), "ws://127.0.0.1");
        // The marker row must be gone, which shows that loading replaces the table and does not
        // add to it.
        EXPECT_EQ(Items::instance().items().count(99), 0u);
        EXPECT_EQ(Items::instance().items().size(), 12u);
        // The markers left a single achievement, so more than one means that the shipped table was
        // read.
        EXPECT_GT(achievementCount(), 1u);
        EXPECT_EQ(Strings::instance().getLanguage(), c.strings);
        EXPECT_EQ(Strings::instance().val("login_kick_out"), c.kickOut);
        EXPECT_EQ(customLabelText(), c.kickOut) << "layouts with translated labels load";
    }
}

TEST_F(StartUp, SetsUpThePortraitViewAndRunsTheSplash) {
    launch();
    engine::Director& director = host.director();
    ASSERT_NE(director.getGameView(), nullptr);
    EXPECT_EQ(director.getGameView()->getTitle(), "Lumora");
    EXPECT_EQ(director.getFrameSize().width, 640);
    EXPECT_EQ(director.getDesignResolutionSize().width, 640);
    EXPECT_EQ(director.getDesignResolutionSize().height, 960);
    EXPECT_EQ(director.getContentScaleFactor(), 1.0f);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(host.scene(), nullptr);
    EXPECT_EQ(host.scene()->getDescription(), "SceneSplash");
}

TEST_F(StartUp, KeepsTheViewThePlatformInstalled) {
    auto phone = engine::GameView::create("phone surface", {720, 1280});
    // Installed before the launch, as a platform would do; the launch must then keep both the
    // object and its title.
    host.director().setGameView(phone);
    launch();
    EXPECT_EQ(host.director().getGameView(), phone.get());
    EXPECT_EQ(phone->getTitle(), "phone surface");
}

TEST_F(StartUp, AsksForAFullColourContextWithDepthAndStencil) {
    // Starts from a different format, so the values expected below can only come from the
    // application.
    engine::GameView::setGLContextAttrs({5, 6, 5, 0, 0, 0});
    app.initGLContextAttrs();
    const engine::GLContextAttrs& attrs = engine::GameView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

TEST_F(StartUp, SplashFadesInHoldsFadesOutAndHandsOverToTheLoginAtThreeSeconds) {
    launch();
    // Held here: the splash scene and its picture go when the login scene takes over.
    const engine::RefPtr<engine::Node> picture(splashPicture());
    EXPECT_EQ(picture->getOpacity(), 0);

    host.advance(1.5);
    EXPECT_EQ(picture->getOpacity(), 255) << "held between the fades";
    // Brings the total to one frame short of three seconds, with the fade-out under way.
    host.advance(1.5 - engine::HeadlessHost::kFrame);
    EXPECT_FALSE(onLoginScene()) << "the splash cannot end early";
    EXPECT_LT(picture->getOpacity(), 255);

    // Two frames lead from one frame before the three-second mark to one frame after it.
    host.advance(2 * engine::HeadlessHost::kFrame);
    ASSERT_TRUE(onLoginScene());
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_EQ(SceneLogin::reason, e_login_reason_start);
}

TEST_F(StartUp, BackgroundHaltsTheFrameLoopAndForegroundResumesItsTimers) {
    launch();
    int timerFires = 0;
    // Due at two seconds. One second passes before the pause, so one second is left on it
    // afterwards.
    host.scene()->scheduleOnce([&](float) { ++timerFires; }, 2, "pending");
    host.advance(1);
    const auto opacity = splashPicture()->getOpacity();

    app.applicationDidEnterBackground();
    // Longer than what remains of the timer and of the splash together, so either would show if
    // time still counted.
    host.advance(30);
    EXPECT_EQ(splashPicture()->getOpacity(), opacity);
    EXPECT_EQ(timerFires, 0);
    EXPECT_FALSE(onLoginScene());

    app.applicationWillEnterForeground();
    // The counted time is now two seconds less one frame. The next two frames carry it past the
    // timer, and the last second carries it past three, where the login takes over.
    host.advance(1 - engine::HeadlessHost::kFrame);
    EXPECT_EQ(timerFires, 0) << "the time in the background does not count";
    host.advance(2 * engine::HeadlessHost::kFrame);
    EXPECT_EQ(timerFires, 1);
    EXPECT_FALSE(onLoginScene());
    host.advance(1);
    EXPECT_TRUE(onLoginScene());
}

class NarrowScreen : public StartUp {
protected:
    NarrowScreen() : StartUp({720, 1280}) {}
};

TEST_F(NarrowScreen, SplashPictureFillsTheHeightAndIsCentredInTheVisibleWidth) {
    launch();
    const auto* picture = dynamic_cast<engine::Sprite*>(splashPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "Image/Splash.jpg");
    const engine::Size visible = host.director().getVisibleSize();
    // The design height of 960 is kept, so 1280 pixels give a scale of 4/3, and 720 / (4/3) leaves
    // 540 of the 640 design units visible.
    EXPECT_FLOAT_EQ(visible.width, 540);
    EXPECT_FLOAT_EQ(picture->getPositionX(), visible.width / 2);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 480);
    // The scaled height equals the design height, so with its centre at 480 the picture reaches
    // from bottom to top.
    EXPECT_FLOAT_EQ(picture->getContentSize().height * picture->getScale(), 960);
}

} // namespace
