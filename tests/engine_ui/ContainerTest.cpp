/*
 * Checks how list and page containers arrange their items and react to insertion, removal, touches
 * and scrolling in code. The list tests read order, positions and sizes back after changing the
 * items. The page tests share three pages and a listener that logs the current index at each
 * event; they use simulated touches and the host's clock, which has to advance before an animated
 * turn reaches its place.
 */
#include "TestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::PhaseLog;
using engine_ui_test::UiTest;

namespace {

using Strings = std::vector<std::string>;

RefPtr<Widget> item(const std::string& name, Size size = {50, 40}) {
    RefPtr<Widget> widget = Widget::create();
    widget->setName(name);
    widget->setContentSize(size);
    return widget;
}

Strings namesOf(const ListView& list) {
    Strings names;
    for (const auto& i : list.getItems())
        names.push_back(i->getName());
    return names;
}

class ContainerTest : public UiTest {};

TEST_F(ContainerTest, ListKeepsItemOrderThroughInsertsAndRemovals) {
    RefPtr<ListView> list = ListView::create();
    list->setContentSize({200, 300});
    show(list);
    for (const char* name : {"A", "B", "C"})
        list->pushBackCustomItem(item(name));
    // A B C becomes A D B C; index 99 is past the end, so E is appended. Removing 0 drops A and
    // removing 99 does nothing, which leaves D B C E.
    list->insertCustomItem(item("D"), 1);
    list->insertCustomItem(item("E"), 99);
    list->removeItem(0);
    list->removeItem(99);
    EXPECT_EQ(namesOf(*list), (Strings{"D", "B", "C", "E"}));

    // An item a screen took out by itself leaves the list too.
    Widget* b = list->getItem(1);
    b->removeFromParent();
    list->refreshView();
    EXPECT_EQ(namesOf(*list), (Strings{"D", "C", "E"}));
    EXPECT_EQ(list->getIndex(b), -1);

    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ContainerTest, ListLinesItemsUpFromTheStartWithTheirMargin) {
    // The y axis points up: the first item sits at 300 - 40 = 260 and the next ones 40 + 10 lower,
    // at 210 and 160. Centred, x is (200 - 50) / 2 = 75; in a row the step is 50 + 10 = 60. The
    // inner size stays that of the list, as the items take up 140 of 300 or 170 of 200.
    struct Case {
        ScrollView::Direction direction;
        ListView::Gravity gravity;
        std::vector<Vec2> origins;
        Size inner;
    };
    // Items of 50 x 40 with a margin of 10 in a 200 x 300 list.
    const Case cases[] = {
        {ScrollView::Direction::VERTICAL, ListView::Gravity::LEFT, {{0, 260}, {0, 210}, {0, 160}}, {200, 300}},
        {ScrollView::Direction::VERTICAL,
         ListView::Gravity::CENTER_HORIZONTAL,
         {{75, 260}, {75, 210}, {75, 160}},
         {200, 300}},
        {ScrollView::Direction::HORIZONTAL, ListView::Gravity::TOP, {{0, 260}, {60, 260}, {120, 260}}, {200, 300}},
    };
    for (const Case& c : cases) {
        RefPtr<ListView> list = ListView::create();
        list->setContentSize({200, 300});
        list->setDirection(c.direction);
        list->setGravity(c.gravity);
        list->setItemsMargin(10);
        for (int i = 0; i < 3; ++i)
            list->pushBackCustomItem(item(std::to_string(i)));
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list->getItem(i)->getBoundingBox().origin, c.origins[i]);
        }
        EXPECT_EQ(list->getInnerContainerSize(), c.inner);
    }
}

TEST_F(ContainerTest, LongListGrowsItsInnerContainerAndShowsTheFirstItemAtTheTop) {
    RefPtr<ListView> list = ListView::create();
    list->setContentSize({200, 100});
    show(list);
    for (int i = 0; i < 5; ++i)
        list->pushBackCustomItem(item(std::to_string(i)));
    // Five items of 40 need 200, more than the list's 100, so the inner height grows to 200 while
    // the width stays.
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 200}));
    const Widget* first = list->getItem(0);
    EXPECT_FLOAT_EQ(first->getWorldBoundingBox().getMaxY(), 100);
}

class PageViewTest : public UiTest {
protected:
    // pages is built by its member initializer before this body runs. The listener comes after the
    // pages, so adding them leaves nothing in turns.
    PageViewTest() {
        pages->setContentSize({200, 100});
        for (int i = 0; i < 3; ++i)
            pages->addPage(Layout::create());
        pages->addEventListener(
            [this](PageView* sender, PageView::EventType) { turns.push_back(sender->getCurrentPageIndex()); });
        show(pages);
    }

    void swipe(float from, float to) {
        host.touchBegan({from, 50});
        host.touchMoved({to, 50});
        host.touchEnded({to, 50});
    }

    RefPtr<PageView> pages = PageView::create();
    std::vector<size_t> turns;
};

TEST_F(PageViewTest, SwipesTurnOnePageWhenLongEnough) {
    struct Swipe {
        const char* name;
        float from;
        float to;
        size_t page;
    };
    // Pages are 200 wide; a swipe must go past 15 % of that, 30 units.
    const Swipe swipes[] = {
        {"short swipe springs back", 150, 130, 0},
        {"left swipe turns forward", 150, 50, 1},
        {"another one", 190, 10, 2},
        {"past the last page stays", 150, 20, 2},
        {"right swipe turns back", 50, 150, 1},
    };
    std::vector<size_t> expectedTurns;
    // The rows build on each other, each starting from the page the last one left. The first and
    // fourth stay where they are, so the expected turns are 1, 2, 1.
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(s.name);
        if (s.page != pages->getCurrentPageIndex())
            expectedTurns.push_back(s.page);
        swipe(s.from, s.to);
        // The extra 0.05 s takes the clock past the end of the page animation before the position
        // is read.
        host.advance(PageView::kPageTurnSeconds + 0.05);
        EXPECT_EQ(pages->getCurrentPageIndex(), s.page);
        EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200.0f * static_cast<float>(s.page));
    }
    EXPECT_EQ(turns, expectedTurns);
}

TEST_F(PageViewTest, ScrollingInCodeReportsEachChangeOnceAndClamps) {
    pages->scrollToPage(2);
    pages->scrollToPage(2);
    pages->setCurrentPageIndex(9);
    pages->setCurrentPageIndex(0);
    // The second call for page 2 changes nothing, and 9 is clamped to 2, the last page, so it is
    // silent too. The events are in although the clock has not moved yet.
    EXPECT_EQ(turns, (std::vector<size_t>{2, 0}));
    // No time has passed, so setCurrentPageIndex must put the page in place at once, while
    // scrollToPage below needs the clock.
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);

    pages->scrollToPage(1);
    host.advance(PageView::kPageTurnSeconds / 2);
    EXPECT_GT(pages->getInnerContainerPosition().x, -200);
    EXPECT_LT(pages->getInnerContainerPosition().x, 0);
    host.advance(PageView::kPageTurnSeconds / 2 + 0.02);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200);
}

TEST_F(PageViewTest, ASwipeThatStartsOnAButtonTurnsThePageAndCancelsTheButton) {
    RefPtr<Button> button = Button::create("pictures/button.png");
    button->setPosition(100, 50);
    pages->getItem(0)->addChild(button);
    PhaseLog log;
    log.watch(button);

    // The touch goes down 20 to the right of the button's centre and has to land on it. Once the
    // page view takes over the gesture, the button gets canceled in place of ended.
    swipe(120, 20);
    EXPECT_EQ(turns, (std::vector<size_t>{1}));
    EXPECT_EQ(log.phases, (Strings{"began", "moved", "canceled"}));
}

} // namespace
