/*
 * Loads layouts from JSON and checks the widgets they produce, or the one-line message a bad
 * layout leaves on stderr. The reader's fixture registers a custom label class for the length of a
 * test, so nested layouts can mix it with the built-in widgets. Widgets are looked up by path
 * through the host or by name through Helper, and the failure tests expect no root at all.
 */
#include "TestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::lineCount;
using engine_ui_test::UiTest;

namespace {

// A label of the program's own, as a client registers one: a text widget with a key.
class KeyLabel : public Text {
public:
    static RefPtr<KeyLabel> create() { return RefPtr<KeyLabel>(new KeyLabel()); }
    std::string key;
};

class LayoutReaderTest : public UiTest {
protected:
    LayoutReaderTest() {
        // The first function makes the widget and the second reads its custom properties. The
        // unchecked cast in the second holds because the first makes nothing but KeyLabel.
        LayoutReader::registerCustomClass(
            "CustomLabel", [] { return RefPtr<Widget>(KeyLabel::create()); },
            [](Widget* widget, const LayoutProperties& custom) {
                if (custom.has("LocalString"))
                    static_cast<KeyLabel*>(widget)->key = custom.getString("LocalString");
            });
    }
    // The registration belongs to the reader class, not to this object, so it would otherwise
    // outlast the test and make CustomLabel a known class for the tests that follow.
    ~LayoutReaderTest() override { LayoutReader::unregisterCustomClass("CustomLabel"); }

    // Gives null when the node at the path is of another class, so a check for null covers the
    // type as well.
    template <class T>
    T* find(const std::string& path) const {
        return dynamic_cast<T*>(host.find(path));
    }
};

TEST_F(LayoutReaderTest, LoadsNestedWidgetsWithTheirProperties) {
    RefPtr<Widget> root = LayoutReader::load("nested.json");
    ASSERT_TRUE(root);
    show(root);

    auto* panel = find<Layout>("Frame/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPosition(), Vec2(20, 30));
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 153);

    auto* ok = find<Button>("Frame/Panel/BtnOk");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getTag(), 7);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getContentSize(), (Size{100, 40}));
    // The box is read in world units, so the panel's own position of (20, 30) counts in it.
    EXPECT_EQ(ok->getWorldBoundingBox().origin, Vec2(120, 110));
    EXPECT_EQ(ok->getDisplayedOpacity(), 128);

    auto* hello = find<KeyLabel>("Frame/Panel/Hello");
    ASSERT_TRUE(hello);
    // The key comes from the registered property function; the text and font size below show that
    // a custom class gets the ordinary text properties as well.
    EXPECT_EQ(hello->key, "common_ok");
    EXPECT_EQ(hello->getString(), "layout text");
    EXPECT_FLOAT_EQ(hello->getFontSize(), 22);

    auto* list = find<ListView>("Frame/List");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1)->getName(), "Item1");
    // A hidden item still counts among the three.
    EXPECT_FALSE(list->getItem(2)->isVisible());

    auto* pages = find<PageView>("Frame/Pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getItem(1)->getContentSize(), (Size{200, 100}));
    // The same name in two places: a path tells them apart, a plain search finds the first.
    EXPECT_EQ(Helper::seekWidgetByName(root, "BtnOk"), ok);
    // A path may start below the root: this one leaves out Frame, which the paths above begin
    // with.
    EXPECT_NE(find<Button>("Pages/Page1/BtnOk"), nullptr);

    EXPECT_EQ(find<Slider>("Volume")->getPercent(), 40);
    EXPECT_FLOAT_EQ(find<LoadingBar>("Exp")->getPercent(), 75);
    EXPECT_EQ(find<LoadingBar>("Exp")->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_TRUE(find<CheckBox>("Remember")->isSelected());
    auto* account = find<TextField>("Account");
    EXPECT_TRUE(account->isPasswordEnabled());
    EXPECT_EQ(account->getMaxLength(), 32);
    EXPECT_EQ(account->getContentSize(), (Size{300, 40}));
    EXPECT_FALSE(account->isTouchEnabled());
}

TEST_F(UiTest, SeekingByNameGoesDepthFirstThroughPlainNodes) {
    RefPtr<Widget> root = Widget::create();
    RefPtr<Node> plain = Node::create();
    RefPtr<Widget> deep = Widget::create();
    RefPtr<Widget> shallow = Widget::create();
    deep->setName("Target");
    shallow->setName("Target");
    plain->addChild(deep);
    root->addChild(plain);
    root->addChild(shallow);
    // deep lies under a plain node that is no widget, and shallow is nearer to the root. Going
    // depth first enters plain before it reaches shallow, so deep wins; a search level by level
    // would give shallow.
    EXPECT_EQ(Helper::seekWidgetByName(root, "Target"), deep.get());
    EXPECT_EQ(Helper::seekWidgetByName(root, "Missing"), nullptr);
}

struct Malformed {
    const char* file;
    const char* problem;
};

TEST_F(LayoutReaderTest, MalformedLayoutsLoadNothingAndSayWhereInOneLine) {
    // The texts are matched as parts of the output, so a row can stop early, as the tag row does
    // before its range. A widget is named by its path from the root, where a step such as
    // #0:Sprite stands in for a name.
    const Malformed cases[] = {
        {"malformed/bad_json.json", "bad JSON: parse error at line 6"},
        {"malformed/unknown_class.json", "widget Frame/Panel/#0:Sprite: unknown class \"Sprite\""},
        {"malformed/wrong_type.json", "widget Frame/Panel/BtnOk: property \"position\" must be [x, y]"},
        {"malformed/wrong_custom_type.json", "widget Frame/Hello: property \"LocalString\" must be a text"},
        {"malformed/opacity_range.json", "widget Frame/#0:ImageView: property \"opacity\" must be a whole number"},
        {"malformed/huge_tag.json", "widget Frame/Big: property \"tag\" must be a whole number from"},
        {"malformed/missing_target.json", "animation \"Animation0\" tracks[0]: no widget named \"Star\""},
        {"malformed/absent.json", "no such file"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStderr();
        // The capture spans just this load, so the line count belongs to one file. A single bad
        // widget deep in the tree is enough to lose the whole layout.
        RefPtr<Widget> root = LayoutReader::load(c.file);
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(root);
        EXPECT_EQ(lineCount(output), 1) << output;
        EXPECT_NE(output.find(c.file), std::string::npos) << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
    }
}

TEST_F(UiTest, ACustomClassThatIsNotRegisteredIsAnUnknownClass) {
    ::testing::internal::CaptureStderr();
    // The test uses the plain UiTest fixture, which does not register CustomLabel. The second
    // argument is the name the message gives for a layout that comes from a string, here in front
    // of the path Frame/Hello.
    RefPtr<Widget> root = LayoutReader::loadString(
        R"({"root": {"class": "Layout", "name": "Frame", "children": [{"class": "CustomLabel", "name": "Hello"}]}})",
        "inline.json");
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(root);
    EXPECT_NE(output.find("inline.json: widget Frame/Hello: unknown class \"CustomLabel\""), std::string::npos)
        << output;
}

} // namespace
