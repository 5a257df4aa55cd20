/*
 * Exercises the modal message box and its place among other popup windows. A test opens the box
 * with MessageWindow::show(), taps a button or the dimmed area through the headless host, and
 * finds the callback's answers in a vector of the fixture. ProfileWindow is a second window, used
 * to check stacking, fading and what becomes of a window when its scene is replaced. Windows
 * belong to the running scene, so a pointer from instance() must not be kept across a change of
 * scene.
 */
#include "UiKitTestSupport.h"

#include "ui/MessageWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <optional>

namespace ui_kit_test {
namespace {

using engine::ui::Widget;

// A window below the message box, with a backdrop that counts the touches it takes.
class ProfileWindow : public PopupWindow<ProfileWindow, 10001> {
public:
    static void show() { instance()->fadeIn(); }
    static void close() { instance()->fadeOut(); }

    // Static, because the window is created by its template and may die with its scene before a
    // test reads the counts.
    static inline int backdropTouches = 0;
    static inline int destroyed = 0;

    ~ProfileWindow() override { ++destroyed; }

private:
    // The constructor is private; friendship lets the template create the window.
    friend class PopupWindow<ProfileWindow, 10001>;

    ProfileWindow() {
        auto content = engine::ui::Layout::create();
        // popupWindow() scales the content to nine tenths of the 640 wide screen, here to 576 by
        // 576 around (320, 480). It spans 192 to 768 in height, which leaves (320, 100) to the
        // backdrop.
        content->setContentSize({500, 500});
        Utility::popupWindow(this, content, [](Widget*, Widget::TouchEventType type) {
            // The comparison adds 1 for ENDED and 0 for another phase, so a tap, which begins and
            // ends, counts once.
            backdropTouches += type == Widget::TouchEventType::ENDED;
        });
    }
};

class MessageWindowTest : public UiKitTest {
protected:
    // Statics outlive a fixture, and a window dying with the previous test's scene still raises
    // the count, so both start again from zero here.
    MessageWindowTest() {
        ProfileWindow::backdropTouches = 0;
        ProfileWindow::destroyed = 0;
    }

    // The callback captures the fixture, so it must not be called after the test has ended.
    MessageWindow::Callback record() {
        return [this](bool ok) { answers.push_back(ok); };
    }

    engine::Node* node(const std::string& path) const { return host.find("Message/" + path); }
    // Looks for the node first, so a path that leads nowhere counts as not shown.
    bool shown(const std::string& path) const { return node(path) && node(path)->isVisibleInTree(); }
    // A point of the dimmed area, below the box.
    static engine::Vec2 backdrop() { return {320, 100}; }

    std::vector<bool> answers;
};

TEST_F(MessageWindowTest, AnInformationBoxHasOneCentredButtonAndAnswersNothing) {
    MessageWindow::show("Saved.");
    ASSERT_TRUE(MessageWindow::instance()->isVisible());
    EXPECT_EQ(static_cast<engine::ui::Text*>(node("Label"))->getString(), "Saved.");
    EXPECT_TRUE(shown("BtnOK"));
    EXPECT_FALSE(shown("BtnCancel"));
    // With Cancel hidden, OK stands in the middle; the confirmation box expects the same button at
    // kOkX.
    EXPECT_EQ(node("BtnOK")->getPositionX(), MessageWindow::kCentredOkX);
    EXPECT_EQ(node("BtnOK")->getContentSize(), engine::Size(220, 80)) << "the button's picture is missing";
    // An assertion, since the next line reads the first element.
    ASSERT_EQ(host.audio().effects().size(), 1u);
    EXPECT_EQ(host.audio().effects()[0].file, "Sound/sfx_ui_popup.mp3");

    tap("Message/BtnOK");
    EXPECT_FALSE(MessageWindow::instance()->isVisible());
}

TEST_F(MessageWindowTest, EveryWayOutOfAConfirmationBox) {
    const struct {
        const char* way;
        // Empty means that the callback is not called, which differs from the answer false.
        std::optional<bool> answer;
    } cases[] = {
        {"BtnOK", true},
        {"BtnCancel", false},
        {"backdrop", false},
        {"BtnClose", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // The rounds share one vector, so an answer left from the round before would spoil the
        // comparison below.
        answers.clear();
        MessageWindow::show("Leave the room?", record());
        EXPECT_TRUE(shown("BtnCancel"));
        EXPECT_EQ(node("BtnOK")->getPositionX(), MessageWindow::kOkX);
        EXPECT_EQ(node("BtnCancel")->getPositionX(), MessageWindow::kCancelX);

        // The backdrop is reached by a point, the buttons by their path. The std::string makes
        // this a comparison of text; two const char pointers would compare addresses.
        if (c.way == std::string("backdrop"))
            host.tap(backdrop());
        else
            tap(std::string("Message/") + c.way);
        EXPECT_FALSE(MessageWindow::instance()->isVisible());
        // Comparing whole vectors also catches a second answer: OK must leave exactly {true}, and
        // BtnClose an empty vector.
        EXPECT_EQ(answers, c.answer ? std::vector<bool>{*c.answer} : std::vector<bool>{});
    }
}

TEST_F(MessageWindowTest, ATouchOnTheBoxItselfIsNoAnswer) {
    MessageWindow::show("Leave the room?", record());
    // The box has to keep this touch to itself; passed on to the backdrop, it would close the box
    // and answer false.
    host.tap({320, 560});
    EXPECT_TRUE(MessageWindow::instance()->isVisible());
    EXPECT_TRUE(answers.empty());
}

TEST_F(MessageWindowTest, ASecondMessageReplacesTheFirst) {
    bool firstAnswered = false;
    // A replaced message loses its callback unanswered. Answering it with false on replacement
    // would set firstAnswered.
    MessageWindow::show("first", [&](bool) { firstAnswered = true; });
    MessageWindow::show("second", record());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<engine::ui::Text*>(node("Label"))->getString(), "second");

    tap("Message/BtnOK");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(firstAnswered);
}

TEST_F(MessageWindowTest, AnAnswerMayOpenTheBoxAgain) {
    // The answer outlives its own replacement: it goes on with what it captured.
    const std::string reply = "Bought.";
    // The inner show() replaces the callback that is just running. The box must therefore keep
    // that callback alive until it returns, or the captured reply would be gone when it is read
    // below.
    MessageWindow::show("Buy it?", [this, reply](bool ok) {
        MessageWindow::show(reply);
        answers.push_back(ok);
        EXPECT_EQ(reply, "Bought.");
    });
    tap("Message/BtnOK");
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Hiding the box after the answer instead of before it would also close the message that the
    // answer has just opened.
    EXPECT_TRUE(MessageWindow::instance()->isVisible());
    EXPECT_FALSE(shown("BtnCancel"));
}

TEST_F(MessageWindowTest, TheBoxIsAboveEveryOtherWindow) {
    ProfileWindow::show();
    // Gives the profile's fade time to finish; 0.25 s is enough for it in the fading test below.
    host.advance(0.3);
    MessageWindow::show("Gift sent.", record());
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(scene->getChildren().back().get(), MessageWindow::instance());

    host.tap(backdrop());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(ProfileWindow::backdropTouches, 0);
    // The first tap answered and closed the box, so the same point now reaches the profile's
    // backdrop.
    host.tap(backdrop());
    EXPECT_EQ(ProfileWindow::backdropTouches, 1) << "the profile takes touches again";
}

TEST_F(MessageWindowTest, AWindowFadesInAndOutAndStaysInTheScene) {
    ProfileWindow::show();
    ProfileWindow* window = ProfileWindow::instance();
    EXPECT_EQ(host.audio().effects().size(), 1u);
    host.advance(0.25);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getOpacity(), 255);

    ProfileWindow::close();
    host.advance(0.25);
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window without destroying it, so the same object comes back and keeps its
    // state until the next show().
    EXPECT_EQ(ProfileWindow::instance(), window);
    EXPECT_EQ(window->getParent(), scene.get());
}

TEST_F(MessageWindowTest, ANewSceneGetsNewWindows) {
    ProfileWindow::show();
    MessageWindow::show("first scene");
    auto next = engine::Scene::create();
    host.director().replaceScene(next);
    // The fixture holds a reference of its own; without dropping it the old scene, and the window
    // in it, would live on. From here on scene is null and the test works with next.
    scene.reset();
    host.frame();
    EXPECT_EQ(ProfileWindow::destroyed, 1) << "the window went with its scene";

    // An instance remembered from the first scene would be a dangling pointer by now, so both
    // windows have to be made anew under the running scene.
    MessageWindow::show("second scene");
    ProfileWindow::show();
    EXPECT_EQ(MessageWindow::instance()->getParent(), next.get());
    EXPECT_EQ(ProfileWindow::instance()->getParent(), next.get());
    EXPECT_TRUE(MessageWindow::instance()->isVisible());
}

TEST_F(MessageWindowTest, PreloadingPutsAHiddenWindowInTheSceneOnce) {
    MessageWindow::preload(scene);
    // The second call must find the first window and add nothing, hence the single child.
    MessageWindow::preload(scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    engine::Node* window = scene->getChildByTag(20000);
    ASSERT_EQ(window, MessageWindow::instance());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->getLocalZOrder(), 20000);
}

TEST_F(MessageWindowTest, ATagTakenByAnotherNodeLeavesNoWindow) {
    auto squatter = engine::Node::create();
    // Takes the tag under which the box is looked up, with a node that is not a MessageWindow.
    scene->addChild(squatter, 0, 20000);
    MessageWindow::show("nowhere", record());
    // instance() must give null rather than the foreign node under a wrong type, and show() has to
    // cope with that. The one child left is the squatter.
    EXPECT_EQ(MessageWindow::instance(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

} // namespace
} // namespace ui_kit_test
