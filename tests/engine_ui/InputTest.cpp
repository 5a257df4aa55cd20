/*
 * Feeds simulated typing and touches to a text field and a slider and checks both their state and
 * the events they report. The field's fixture logs each event together with the text at that
 * moment, so the two lists can be compared entry by entry. Text counts in characters, not in UTF-8
 * bytes.
 */
#include "TestSupport.h"

#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::UiTest;

namespace {

using Event = TextField::EventType;

class TextFieldTest : public UiTest {
protected:
    TextFieldTest() {
        field->setTextAreaSize({200, 40});
        field->setPosition(100, 100);
        field->addEventListener([this](TextField* sender, Event type) {
            events.push_back(type);
            texts.push_back(sender->getString());
        });
        show(field);
    }

    RefPtr<TextField> field = TextField::create("hint", "Arial", 20);
    std::vector<Event> events;
    std::vector<std::string> texts;
};

TEST_F(TextFieldTest, InputMethodEventsRespectTheMaximumLengthInCharacters) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);

    field->insertText("ignored while detached");
    field->attachWithIME();
    field->attachWithIME();
    field->insertText("ab");
    // The literal is split because a hex escape takes in all hex digits that follow it, and d is
    // one.
    field->insertText("c\xE2\x82\xAC"
                      "d"); // "c€d": only "c€" still fits
    field->insertText("x");
    field->deleteBackward(); // the three bytes of "€" go together
    field->detachWithIME();
    field->deleteBackward();

    // The second attach, the x beyond four characters and the calls made while detached add no
    // event.
    EXPECT_EQ(events, (std::vector{Event::ATTACH, Event::INSERT, Event::INSERT, Event::DELETE, Event::DETACH}));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "ab", "abc\xE2\x82\xAC", "abc", "abc"}));
}

TEST_F(TextFieldTest, PasswordModeMasksEachCharacterAndEmptyShowsThePlaceholder) {
    EXPECT_EQ(field->getDisplayedText(), "hint");
    EXPECT_EQ(field->getVirtualRenderer()->getTextColor(), field->getPlaceHolderColor());

    field->setPasswordEnabled(true);
    field->setString("p\xC3\xA4ss"); // "päss"
    // Five bytes but four characters, hence four stars.
    EXPECT_EQ(field->getDisplayedText(), "****");
    EXPECT_EQ(field->getString(), "p\xC3\xA4ss");
    EXPECT_EQ(field->getVirtualRenderer()->getTextColor(), field->getTextColor());
}

TEST_F(TextFieldTest, TouchAttachesAndALineBreakEndsTheInput) {
    host.tap({100, 100});
    ASSERT_TRUE(field->isAttachedWithIME());
    // The part before the break goes in as one event, then the field detaches and "rest" is
    // dropped.
    field->insertText("me@x.io\nrest");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(field->getString(), "me@x.io");
    EXPECT_EQ(events, (std::vector{Event::ATTACH, Event::INSERT, Event::DETACH}));
}

TEST_F(UiTest, SliderFollowsTheTouchAndReportsOnlyTouchChanges) {
    RefPtr<Slider> slider = Slider::create();
    slider->loadBarTexture("pictures/bar.png");
    slider->loadSlidBallTextures("pictures/ball.png", "", "");
    slider->setAnchorPoint({0, 0});
    show(slider);
    std::vector<int> reported;
    slider->addEventListener(
        [&reported](Slider* sender, Slider::EventType) { reported.push_back(sender->getPercent()); });

    slider->setPercent(10);
    host.touchBegan({50, 10});
    host.touchMoved({150, 10});
    host.touchMoved({150, 15});
    host.touchMoved({500, 10});
    host.touchEnded({500, 10});
    host.tap({100, 300});

    // On a bar 200 wide, x 50 is 25 percent and 150 is 75. setPercent(10), the move that changes
    // just y and the tap away from the bar report nothing; x 500 is clamped to 100, and letting go
    // there adds no second report.
    EXPECT_EQ(reported, (std::vector{25, 75, 100}));
    EXPECT_EQ(slider->getPercent(), 100);
}

} // namespace
