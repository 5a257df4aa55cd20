/*
 * Checks that texts and pictures already on screen follow a change of language. The fixture loads
 * the panel and binds wrappers to its nodes; the tests then call Localization::setLanguage() and
 * read the engine widgets behind the wrappers, so they see what a player would see. Keyed texts
 * must change, a directly set text must not, and nodes that have died must no longer take part.
 * The starting English table comes from the base fixture, which has to be constructed before the
 * panel is loaded.
 */
#include "UiKitTestSupport.h"

#include "core/LocalLabel.h"
#include "core/Localization.h"
#include "ui/ImageViewWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/TextWrapper.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"

#include <functional>
#include <memory>

namespace ui_kit_test {
namespace {

using engine::ui::Helper;

// The cast gives null for a widget of another type, which is why callers assert on the result
// before using it.
template <class W>
W* widget(engine::Node* root, const std::string& name) {
    return dynamic_cast<W*>(Helper::seekWidgetByName(root, name));
}

// Everything on the fixture panel that shows text or pictures, wrapped the way screens do.
class LanguageSwitch : public UiKitTest {
protected:
    void SetUp() override {
        panel = loadPanel();
        // loadPanel() has already recorded the failure; this assertion stops SetUp() before the
        // wrappers get a null panel, and GoogleTest then skips the test body.
        ASSERT_TRUE(panel);
        caption.wrap(panel, "Caption");
        caption.setLocalString("title");
        score.wrap(panel, "Score");
        // Set without a key, as the control case: it has to read "1,250" in both languages.
        score.setString("1,250");
        // The third argument is the stem of the picture name: "banner" is expected to show as
        // banner_en.png or banner_cn.png.
        banner.wrap(panel, "Banner", "banner");
        name.wrap(panel, "Name", nullptr);
        name.setHint("hint_name");
    }

    engine::ui::Widget* panel = nullptr;
    TextWrapper caption;
    TextWrapper score;
    ImageViewWrapper banner;
    InputWrapper name;
};

TEST_F(LanguageSwitch, EveryOpenTextFollowsAndSwitchingBackRestoresIt) {
    // A window kept hidden between uses is translated too.
    auto hidden = LocalLabel::create();
    hidden->setVisible(false);
    hidden->setLocalString("title");
    panel->addChild(hidden);

    auto* layoutLabel = widget<LocalLabel>(panel, "Title");
    ASSERT_TRUE(layoutLabel);
    const struct {
        const char* what;
        // A function rather than a stored string, so that the widget is read afresh after each
        // switch.
        std::function<std::string()> shown;
        std::string en;
        std::string cn;
    } cases[] = {
        {"label keyed in the layout", [&] { return layoutLabel->getString(); }, "Title", "标题"},
        {"hidden label", [&] { return hidden->getString(); }, "Title", "标题"},
        {"text keyed by a wrapper", [&] { return caption.getText()->getString(); }, "Title", "标题"},
        {"text set directly", [&] { return score.getText()->getString(); }, "1,250", "1,250"},
        {"hint of an empty input", [&] { return name.getTextField()->getDisplayedText(); }, "Your name", "你的名字"},
        {"picture of the language", [&] { return banner.getImage()->getPictureName(); }, "banner_en.png",
         "banner_cn.png"},
    };
    for (const char* language : {"en", "cn", "en"}) {
        // The first round makes no call, because the fixture already starts in English; it checks
        // the texts as they were first set. The last round proves that nothing of the Chinese
        // texts remains.
        if (Strings::instance().getLanguage() != language)
            Localization::setLanguage(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + language);
            EXPECT_EQ(c.shown(), std::string(language) == "en" ? c.en : c.cn);
        }
    }
}

TEST_F(LanguageSwitch, ALayoutLabelWithoutKeyKeepsItsTextUntilTheFirstSwitch) {
    auto* plain = widget<LocalLabel>(panel, "Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getString(), "from layout");
    EXPECT_EQ(plain->getLocalString(), "");

    Localization::setLanguage("cn");
    EXPECT_EQ(plain->getString(), "");
}

TEST_F(LanguageSwitch, TheCurrentLanguageRefreshesWithoutReadingTheFileAgain) {
    // Texts that differ from the file show whether it was read again.
    Strings::instance().loadFromText("en", "key\ten\ntitle\tFrom memory\n");
    auto* text = caption.getText();
    // Written past the wrapper, so that a refresh becomes visible: if setLanguage() returned early
    // for the current language, "overwritten" would remain.
    text->setString("overwritten");

    Localization::setLanguage("en");
    // "Title" here would mean that the table had been loaded from the file again.
    EXPECT_EQ(text->getString(), "From memory");
}

TEST_F(LanguageSwitch, AnUnknownLanguageKeepsTheTextsButNamesThePictures) {
    Localization::setLanguage("fr");
    EXPECT_EQ(caption.getText()->getString(), "Title");
    EXPECT_EQ(banner.getImage()->getPictureName(), "banner_fr.png");
}

TEST_F(LanguageSwitch, DestroyedNodesLeaveTheRegistry) {
    {
        // Both the label and the wrapper around it are given a key, so both have to sign off.
        // Locals die in reverse order, so the wrapper goes while its label is still alive.
        auto label = LocalLabel::create();
        label->setLocalString("title");
        auto wrapper = std::make_unique<TextWrapper>();
        wrapper->wrap(label);
        wrapper->setLocalString("title");
    }
    // A node left behind would be refreshed after its death (the sanitizer reports it).
    Localization::setLanguage("cn");
    // The surviving caption shows that the switch did refresh the registered texts.
    EXPECT_EQ(caption.getText()->getString(), "标题");
}

} // namespace
} // namespace ui_kit_test
