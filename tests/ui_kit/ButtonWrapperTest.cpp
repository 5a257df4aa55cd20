/*
 * Checks how ButtonWrapper turns a button and its icon into a tab or a push button. Simulated
 * touches go in through the host, and the results are read back as picture names, checked flags
 * and the phases that the wrapper reports to its callback. Wrappers that share a group number
 * affect one another through the static _map, so a wrapper's group membership has to end with the
 * wrapper.
 */
#include "UiKitTestSupport.h"

#include "ui/ButtonWrapper.h"

#include <memory>

namespace ui_kit_test {
namespace {

// Two tab buttons with icons, wrapped with every picture of their own.
class ButtonWrapperTest : public UiKitTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the panel
    // without checking it again.
    void SetUp() override {
        panel = loadPanel();
        ASSERT_TRUE(panel);
        wrap(first, "Tab1", firstLog);
        wrap(second, "Tab2", secondLog);
    }

    void wrap(ButtonWrapper& wrapper, const std::string& name, PhaseLog& log,
              const std::string& iconDisabledPic = "icon_disabled.png") {
        wrapper.wrap(panel, name, "Icon", log.callback(), "btn_normal.png", "btn_checked.png", "btn_disabled.png",
                     "icon_normal.png", "icon_checked.png", iconDisabledPic);
    }

    // Joins both pictures so that one comparison catches a button and an icon that disagree. The
    // state is visible in the normal picture because the wrapper replaces that picture when the
    // button is checked or disabled.
    static std::string look(const ButtonWrapper& wrapper) {
        return wrapper.getButton()->getNormalPictureName() + " " + wrapper.getIcon()->getPictureName();
    }

    engine::ui::Widget* panel = nullptr;
    ButtonWrapper first;
    ButtonWrapper second;
    PhaseLog firstLog;
    PhaseLog secondLog;
};

TEST_F(ButtonWrapperTest, CheckingAMemberUnchecksTheOthersOfItsGroup) {
    // The second argument makes the member the checked one as it joins.
    first.setGroup(1, true);
    second.setGroup(1, false);
    EXPECT_EQ(look(first), "btn_checked.png icon_checked.png");

    tap("Panel/Tab2");
    EXPECT_TRUE(second.isChecked());
    EXPECT_FALSE(first.isChecked());
    EXPECT_EQ(look(second), "btn_checked.png icon_checked.png");
    EXPECT_EQ(look(first), "btn_normal.png icon_normal.png");
    EXPECT_EQ(secondLog.phases, (std::vector<std::string>{"began", "ended"}));

    // Touching the checked member again reports the touch and changes nothing.
    tap("Panel/Tab2");
    EXPECT_TRUE(second.isChecked());
    EXPECT_FALSE(first.isChecked());
    EXPECT_EQ(look(second), "btn_checked.png icon_checked.png");
    EXPECT_EQ(secondLog.phases, (std::vector<std::string>{"began", "ended", "began", "ended"}));
    // Being unchecked by another member changes a button's look but does not reach its callback;
    // only its own touches do.
    EXPECT_TRUE(firstLog.phases.empty());
}

TEST_F(ButtonWrapperTest, APressWithoutGroupShowsThePressedIconUntilItEnds) {
    const engine::Vec2 centre = engine::HeadlessHost::centreOf(*first.getButton());
    const struct {
        // Where the finger goes before it lifts. The second row keeps x but moves to y = 100, off
        // the button, so the touch ends as canceled.
        engine::Vec2 release;
        const char* lastPhase;
    } cases[] = {
        {centre, "ended"},
        {{centre.x, 100}, "canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPhase);
        // Both rows press the same button and share its log, so the phases of the previous row
        // have to go first.
        firstLog.phases.clear();
        host.touchBegan(centre);
        EXPECT_EQ(first.getIcon()->getPictureName(), "icon_checked.png");
        host.touchMoved(c.release);
        host.touchEnded(c.release);
        EXPECT_EQ(first.getIcon()->getPictureName(), "icon_normal.png");
        EXPECT_FALSE(first.isChecked()) << "without a group nothing is checked";
        EXPECT_EQ(firstLog.phases, (std::vector<std::string>{"began", "moved", c.lastPhase}));
    }
}

TEST_F(ButtonWrapperTest, DisablingShowsTheDisabledLookAndEnablingRestoresTheState) {
    const struct {
        const char* iconDisabledPic;
        const char* disabledIcon;
        int disabledOpacity;
    } cases[] = {
        {"icon_disabled.png", "icon_disabled.png", 255},
        {"", "icon_checked.png", ButtonWrapper::kDisabledIconOpacity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconDisabledPic);
        // A new wrapper for each row, on the widget that first also wraps. It leaves group 1 when
        // it is destroyed at the end of the row, so the next row joins without an old member.
        ButtonWrapper button;
        PhaseLog log;
        wrap(button, "Tab1", log, c.iconDisabledPic);
        button.setGroup(1, true);

        button.setEnabled(false);
        EXPECT_FALSE(button.getButton()->isEnabled());
        EXPECT_EQ(look(button), std::string("btn_disabled.png ") + c.disabledIcon);
        EXPECT_EQ(button.getIcon()->getOpacity(), c.disabledOpacity);
        tap("Panel/Tab1");
        EXPECT_TRUE(log.phases.empty()) << "a disabled button takes no touch";

        button.setEnabled(true);
        EXPECT_EQ(look(button), "btn_checked.png icon_checked.png");
        EXPECT_EQ(button.getIcon()->getOpacity(), 255);
    }
}

TEST_F(ButtonWrapperTest, AGroupLastsAsLongAsItHasMembers) {
    // Held by pointer so that it can be destroyed in the middle of the test while first is still
    // in the group.
    auto third = std::make_unique<ButtonWrapper>();
    PhaseLog log;
    third->wrap(panel, "Tab1", "Icon", log.callback());
    third->setGroup(7, true);
    first.setGroup(7, false);
    ASSERT_EQ(ButtonWrapper::_map.count(7), 1u);

    third.reset();
    EXPECT_EQ(ButtonWrapper::_map[7].size(), 1u);
    first.setGroup(0, false);
    // Group 0 means no group, and the last member to leave removes the entry. count() is used
    // because operator[] would create the entry again.
    EXPECT_EQ(ButtonWrapper::_map.count(7), 0u);
}

TEST_F(ButtonWrapperTest, ACheckedButtonMovedIntoAGroupLeavesOneCheckedMember) {
    first.setGroup(1, true);
    second.setGroup(2, true);

    // The newcomer that joins checked wins, and the member checked until then gives way.
    first.setGroup(2, true);
    EXPECT_TRUE(first.isChecked());
    EXPECT_FALSE(second.isChecked());
    EXPECT_EQ(look(second), "btn_normal.png icon_normal.png");

    // Leaving with false also clears the checked state, so the button does not keep a checked look
    // outside a group.
    first.setGroup(0, false);
    EXPECT_FALSE(first.isChecked());
    EXPECT_EQ(look(first), "btn_normal.png icon_normal.png");
}

} // namespace
} // namespace ui_kit_test
