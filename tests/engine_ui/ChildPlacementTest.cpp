/*
 * Adds a child to four kinds of container and checks which node ends up as its parent, then checks
 * clearing and a clipping switch. Two tables drive the first test: the containers with the place
 * their content belongs, and the static pointer types a child is added through. Widgets also hold
 * renderer children, their own pictures, so isRendererChild tells these apart from content.
 */
#include "TestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <optional>

using namespace engine;
using namespace engine::ui;
using engine_ui_test::UiTest;

namespace {

// Skips renderer children: a panel with a solid background and one added child counts 1 here,
// while getChildrenCount gives 2.
size_t contentCount(const Node& node) {
    size_t count = 0;
    for (const auto& child : node.getChildren())
        count += child->isRendererChild() ? 0 : 1;
    return count;
}

enum class Holder { Itself, ClippingNode, InnerContainer };

struct Container {
    const char* name;
    std::function<RefPtr<Widget>()> make;
    Holder holder;
};

// The solid colour gives the panel a renderer child of its own, so placement is tested against a
// child list that already holds something.
RefPtr<Widget> panel(bool clipping) {
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize({100, 100});
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setClippingEnabled(clipping);
    return layout;
}

const Container kContainers[] = {
    {"widget", [] { return Widget::create(); }, Holder::Itself},
    {"panel", [] { return panel(false); }, Holder::Itself},
    {"clipping panel", [] { return panel(true); }, Holder::ClippingNode},
    {"scroll view", [] { return RefPtr<Widget>(ScrollView::create()); }, Holder::InnerContainer},
};

// For a clipping panel the actual parent is judged instead of looked up: it is returned if it is a
// renderer child directly under the widget. Otherwise nullptr makes the caller's comparison fail,
// since the caller has already ruled out a null parent.
Node* expectedHolder(const Container& container, Widget& widget, Node* parent) {
    switch (container.holder) {
    case Holder::Itself: return &widget;
    case Holder::ClippingNode:
        return dynamic_cast<ClippingNode*>(parent) && parent->getParent() == &widget && parent->isRendererChild()
                   ? parent
                   : nullptr;
    // The unchecked cast holds because the scroll view is the one table row marked InnerContainer.
    case Holder::InnerContainer: return static_cast<ScrollView&>(widget).getInnerContainer();
    }
    return nullptr;
}

using Add = std::function<void(Widget& container, Node* child)>;

// C++ picks between addChild overloads by the static type of the object, so the casts decide which
// one a row calls.
const std::pair<const char*, Add> kPointerTypes[] = {
    {"Node*", [](Widget& container, Node* child) { static_cast<Node&>(container).addChild(child, 3, "child"); }},
    {"Widget*", [](Widget& container, Node* child) { container.addChild(child, 3, "child"); }},
    {"Layout*",
     [](Widget& container, Node* child) {
         if (auto* layout = dynamic_cast<Layout*>(&container))
             layout->addChild(child, 3, "child");
     }},
};

class ChildPlacementTest : public UiTest {};

TEST_F(ChildPlacementTest, AChildLandsInTheSamePlaceWhateverThePointerItIsAddedThrough) {
    for (const Container& container : kContainers) {
        std::optional<size_t> firstCount;
        for (const auto& [pointer, add] : kPointerTypes) {
            SCOPED_TRACE(std::string(container.name) + " through " + pointer);
            RefPtr<Widget> widget = container.make();
            // For a container that is no Layout this row would add nothing and trip the parent
            // check below, so the pair is skipped.
            if (std::string(pointer) == "Layout*" && !dynamic_cast<Layout*>(widget.get()))
                continue;
            show(widget);
            const size_t before = widget->getChildrenCount();
            RefPtr<Node> child = Node::create();
            add(*widget, child.get());

            Node* parent = child->getParent();
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent, expectedHolder(container, *widget, parent));
            EXPECT_FALSE(child->isRendererChild());
            EXPECT_EQ(child->getLocalZOrder(), 3);
            EXPECT_EQ(contentCount(*parent), 1u);
            EXPECT_TRUE(child->isRunning()) << "entered with the running container";
            EXPECT_EQ(widget->getChildByName("child"), child.get());
            // The graph as drawn: one more child of the container only when it holds its content itself.
            const size_t count = widget->getChildrenCount();
            EXPECT_EQ(count - before, container.holder == Holder::Itself ? 1u : 0u);
            // In the first round firstCount is empty and the count is compared with itself; later
            // pointer types must match the round before.
            EXPECT_EQ(count, firstCount.value_or(count));
            firstCount = count;

            // The name must be found even when the child sits one level down, in the clipping node
            // or the inner container.
            static_cast<Node&>(*widget).removeChildByName("child");
            EXPECT_EQ(child->getParent(), nullptr);
            EXPECT_EQ(widget->getChildrenCount(), before) << "the renderer children stay";
        }
    }
}

TEST_F(ChildPlacementTest, ClearingAWidgetThroughAnyPointerKeepsItsOwnPictures) {
    RefPtr<Button> button = Button::create("pictures/button.png");
    button->setTitleText("OK");
    show(button);
    const size_t renderers = button->getChildrenCount();
    ASSERT_GT(renderers, 0u);
    button->addChild(Node::create(), 1, 7);
    button->addChild(Node::create(), -1, 8);

    static_cast<Node&>(*button).removeAllChildren();
    EXPECT_EQ(button->getChildrenCount(), renderers);
    EXPECT_EQ(button->getChildByTag(7), nullptr);
    // Clearing has left just renderer children, so a hit here could only be one of the button's
    // own pictures.
    EXPECT_EQ(button->getChildByTag(Node::INVALID_TAG), nullptr) << "renderer children are not content";
    for (const auto& child : button->getChildren())
        EXPECT_TRUE(child->isRendererChild());

    Node* renderer = button->getChildren().front().get();
    button->removeChild(renderer);
    EXPECT_EQ(renderer->getParent(), button.get()) << "a widget's picture goes with the widget";
}

TEST_F(ChildPlacementTest, SwitchingClippingMovesTheContentAndKeepsItsOrder) {
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize({100, 100});
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    show(layout);
    RefPtr<Node> back = Node::create();
    RefPtr<Node> front = Node::create();
    layout->addChild(front, 5, "front");
    layout->addChild(back, -2, "back");

    layout->setClippingEnabled(true);
    Node* clipper = front->getParent();
    ASSERT_NE(dynamic_cast<ClippingNode*>(clipper), nullptr);
    EXPECT_EQ(back->getParent(), clipper);
    // back was added second but has order -2 against 5, so it must come first in the clipping
    // node.
    EXPECT_EQ(clipper->getChildren().front().get(), back.get());
    EXPECT_EQ(layout->getChildByName("back"), back.get());
    EXPECT_TRUE(front->isRunning());

    layout->setClippingEnabled(false);
    EXPECT_EQ(front->getParent(), layout.get());
    EXPECT_EQ(back->getParent(), layout.get());
    EXPECT_EQ(front->getLocalZOrder(), 5);
    EXPECT_EQ(contentCount(*layout), 2u);
    // Two content nodes and one colour make 3, which leaves no place for the clipping node: it
    // must be gone.
    EXPECT_EQ(layout->getChildrenCount(), 3u) << "the content and the background colour";
}

} // namespace
