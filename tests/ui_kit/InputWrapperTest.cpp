/*
 * Checks how InputWrapper adds a hint, a drawn caret and change events to a text field. Three
 * views of the text are kept apart: the field's string is what was typed, the displayed text may
 * be the hint or a mask, and the renderer's string also carries the caret while it is shown. The
 * tests attach the field, type into it and move the host's clock to drive the blinking, then
 * compare these views with the value the wrapper returns.
 */
#include "UiKitTestSupport.h"

#include "core/Localization.h"
#include "ui/InputWrapper.h"

#include "engine/ui/TextField.h"

#include <memory>

namespace ui_kit_test {
namespace {

using engine::ui::TextField;

const engine::Color4B kLayoutGrey{128, 128, 128, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

// The panel's name field, whose layout text "Name?" is the hint until a key replaces it.
class InputWrapperTest : public UiKitTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadPanel());
        // The callback only records the event types, so a test can check their order afterwards.
        input.wrap(scene, "Name", [this](TextField*, TextField::EventType type) { events.push_back(type); });
        field = input.getTextField();
        ASSERT_TRUE(field);
    }

    // Attaches first, as a user's tap would, so the text arrives while the caret is active.
    void type(const std::string& text) {
        field->attachWithIME();
        field->insertText(text);
    }

    InputWrapper input;
    TextField* field = nullptr;
    std::vector<TextField::EventType> events;
};

TEST_F(InputWrapperTest, TheHintIsShownInTheLayoutColourAndReadsAsEmpty) {
    EXPECT_EQ(input.getHint(), "Name?");
    input.setHint("hint_name");
    EXPECT_EQ(field->getDisplayedText(), "Your name");
    // The hint keeps the colour that the layout gave its text, whereas typed text is white by
    // default.
    EXPECT_EQ(field->getPlaceHolderColor(), kLayoutGrey);
    EXPECT_EQ(field->getString(), "") << "the hint is never the field's text";
    EXPECT_EQ(input.getStringValue(), "");
}

TEST_F(InputWrapperTest, TypingShowsTheTextAndADrawnCaret) {
    field->attachWithIME();
    EXPECT_EQ(field->getDisplayedText(), "") << "the hint gives way to the caret";
    EXPECT_TRUE(input.isCaretShown());
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "|");
    EXPECT_EQ(field->getTextColor(), kWhite);

    field->insertText("a");
    field->insertText("bc");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "abc|");
    EXPECT_EQ(input.getStringValue(), "abc");
    // There is one INSERT for each insertText call, not for each character: "bc" adds a single
    // event.
    EXPECT_EQ(events,
              (std::vector{TextField::EventType::ATTACH, TextField::EventType::INSERT, TextField::EventType::INSERT}));
}

TEST_F(InputWrapperTest, APasswordShowsOneMaskPerTypedCharacter) {
    field->setPasswordEnabled(true);
    type("abc");
    EXPECT_EQ(field->getDisplayedText(), "***");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "***|") << "the caret is drawn, not masked";
    // The caret changes about every half second, so just past 0.5 it is off and only the mask is
    // left.
    host.advance(0.55);
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "***");
}

TEST_F(InputWrapperTest, BackspaceRemovesOneWholeCharacter) {
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {
        {"ab", "a"},
        {"a\xC3\xA9", "a"},     // é: two bytes
        {"a\xE4\xB8\xAD", "a"}, // 中: three bytes
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Detaching and clearing give each row an empty field, so what is left comes from that
        // row's text alone.
        field->detachWithIME();
        input.setString("");
        type(c.typed);
        // Has to remove a whole UTF-8 sequence: taking one byte from "a\xC3\xA9" would leave a
        // stray 0xC3. On an empty field it changes nothing.
        field->deleteBackward();
        EXPECT_EQ(field->getString(), c.left);
        EXPECT_EQ(input.getStringValue(), c.left);
    }
}

TEST_F(InputWrapperTest, TheCaretBlinksWhileAttached) {
    type("a");
    host.advance(0.55);
    EXPECT_FALSE(input.isCaretShown());
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "a");
    // Now 1.05 s after attaching, past the second change, so the caret is on again. The value
    // stays "a" because the caret is never part of it.
    host.advance(0.5);
    EXPECT_TRUE(input.isCaretShown());
    EXPECT_EQ(input.getStringValue(), "a");

    field->detachWithIME();
    host.advance(1);
    EXPECT_FALSE(input.isCaretShown());
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "a");
}

TEST_F(InputWrapperTest, ADestroyedWrapperLeavesNoTimerBehind) {
    engine::Scheduler& scheduler = host.director().getScheduler();
    const size_t timers = scheduler.timerCount();
    auto wrapper = std::make_unique<InputWrapper>();
    // Wraps the field that the fixture's input already wraps, this time without a callback.
    wrapper->wrap(scene, "Name", nullptr);
    field->attachWithIME();
    // Only one timer is added although two wrappers share the field. It goes when the new wrapper
    // is destroyed, so it is that wrapper's own; left running, it would call into a destroyed
    // object.
    EXPECT_EQ(scheduler.timerCount(), timers + 1);

    wrapper.reset();
    EXPECT_EQ(scheduler.timerCount(), timers);
}

TEST_F(InputWrapperTest, DetachingShowsTheTextOrTheHint) {
    input.setColor({0, 200, 0, 255});
    const struct {
        const char* typed;
        double blinkSeconds;
        const char* shown;
        const char* value;
    } cases[] = {
        {"Bob", 0, "Bob", "Bob"},
        {"Bob", 0.55, "Bob", "Bob"}, // the caret blinked off
        {"", 0, "Name?", ""},
        {"Name?", 0, "Name?", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " after " << c.blinkSeconds << " s");
        input.setString("");
        type(c.typed);
        host.advance(c.blinkSeconds);
        field->detachWithIME();
        EXPECT_EQ(field->getDisplayedText(), c.shown);
        // The renderer is compared as well, because a caret left behind would show only there, as
        // "Bob|".
        EXPECT_EQ(field->getVirtualRenderer()->getString(), c.shown);
        EXPECT_FALSE(input.isCaretShown());
        EXPECT_EQ(input.getStringValue(), c.value);
    }
}

TEST_F(InputWrapperTest, SettingTheText) {
    const struct {
        bool attached;
        const char* text;
        const char* shown;
        const char* value;
    } cases[] = {
        {false, "Ann", "Ann", "Ann"},
        {false, "", "Name?", ""},
        {false, "Name?", "Name?", ""},
        {true, "Ann", "Ann", "Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.attached ? " attached" : ""));
        // Detached first so that a row does not inherit the attached state of the one before it.
        field->detachWithIME();
        if (c.attached)
            field->attachWithIME();
        input.setString(c.text);
        // The attached row also expects plain "Ann", since the displayed text leaves out the
        // caret.
        EXPECT_EQ(field->getDisplayedText(), c.shown);
        EXPECT_EQ(input.getStringValue(), c.value);
    }
}

TEST_F(InputWrapperTest, ALanguageSwitchReplacesTheHintButNotTheText) {
    input.setHint("hint_name");
    // The wrapper keeps the key given to setHint and looks it up again on a switch, so no second
    // setHint is needed.
    Localization::setLanguage("cn");
    EXPECT_EQ(input.getHint(), "你的名字");
    EXPECT_EQ(field->getDisplayedText(), "你的名字");

    input.setString("Bob");
    Localization::setLanguage("en");
    EXPECT_EQ(input.getHint(), "Your name");
    EXPECT_EQ(field->getDisplayedText(), "Bob");
    // The hint is renewed even while "Bob" covers it, so the right language appears once the field
    // is emptied.
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
}

} // namespace
} // namespace ui_kit_test
