/*
 * Checks the node tree by its results: child order, cascading opacity and colour, coordinate
 * conversion, scene replacement, design resolution and lookup by name. Tests build small trees by
 * hand under a HeadlessHost. The scene replacement test uses LifeScene and LifeRecorder, which
 * write their events to one shared log, so that the order across scenes and children can be
 * compared as a list.
 */
#include "engine/base/LayerColor.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& c : parent.getChildren())
        names.push_back(c->getName());
    return names;
}

RefPtr<Node> named(const std::string& name) {
    RefPtr<Node> node = Node::create();
    node->setName(name);
    return node;
}

TEST(SceneGraph, ChildrenSortByZOrderAndKeepArrivalOrderForEqualZ) {
    HeadlessHost host;
    RefPtr<Node> parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->getChildByName("a")->setLocalZOrder(1); // re-ordering moves it behind its equals
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST(SceneGraph, OpacityAndColourCascadeOnlyWhenEnabled) {
    HeadlessHost host;
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // 128 * 128 / 255 = 64.25, shown as 64. The colour is the parent's unchanged, as the child's
    // own is still white.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

TEST(SceneGraph, WorldAndNodeSpaceWithAnchorScaleAndRotation) {
    HeadlessHost host;
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    RefPtr<Node> child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90); // clockwise on screen
    parent->addChild(child);

    // The child's centre sits at its position in the parent: (100 + 2*10, 200).
    const Vec2 centre = child->convertToWorldSpace({20, 10});
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 200, 1e-4);
    // Its right edge turns downward.
    const Vec2 right = child->convertToWorldSpace({40, 10});
    EXPECT_NEAR(right.x, 120, 1e-4);
    EXPECT_NEAR(right.y, 160, 1e-4);
    const Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    EXPECT_EQ(child->convertToNodeSpaceAR(centre), Vec2(0, 0));

    // The box is in the parent's space: the quarter turn swaps 40 x 20 to 20 x 40, and the
    // parent's scale of 2 is not in it.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 40, 1e-4);
}

// Logs an event before passing it to Node, so a parent's line comes before those of its children.
// log must be set before the node enters a scene or is destroyed, and the vector must outlive the
// node.
struct LifeRecorder : Node {
    std::vector<std::string>* log;
    std::string tag;
    void onEnter() override {
        log->push_back(tag + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log->push_back(tag + ".ready");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log->push_back(tag + ".exit");
        Node::onExit();
    }
    ~LifeRecorder() override { log->push_back(tag + ".gone"); }
};

// The same recording on a Scene, with the same rule about log.
struct LifeScene : Scene {
    std::vector<std::string>* log;
    std::string tag;
    void onEnter() override {
        log->push_back(tag + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log->push_back(tag + ".ready");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log->push_back(tag + ".exit");
        Scene::onExit();
    }
    ~LifeScene() override { log->push_back(tag + ".gone"); }
};

// Sets log and tag before the nodes can enter. The child is kept alive by the scene once the local
// reference ends.
RefPtr<LifeScene> makeScene(std::vector<std::string>& log, const std::string& tag) {
    RefPtr<LifeScene> scene(new LifeScene());
    scene->log = &log;
    scene->tag = tag;
    RefPtr<LifeRecorder> child(new LifeRecorder());
    child->log = &log;
    child->tag = tag + "/child";
    scene->addChild(child);
    return scene;
}

TEST(SceneGraph, ReplacingTheSceneExitsAndReleasesTheOldBeforeTheNewEnters) {
    // Declared before host so that it is destroyed after it: scene B may live until the host goes,
    // and its last lines need the vector.
    std::vector<std::string> log;
    HeadlessHost host;
    host.run(makeScene(log, "A"));
    log.clear();

    // The test keeps no reference to either scene, so A can be released within the frame that
    // replaces it.
    host.director().replaceScene(makeScene(log, "B"));
    EXPECT_EQ(host.director().getRunningScene()->getName(), "");
    EXPECT_NE(host.director().getNextScene(), nullptr) << "chosen, not yet running";
    EXPECT_TRUE(log.empty()) << "nothing happens until the next frame";
    host.frame();
    // A.gone comes before its child's line because the destructor body of LifeScene runs before
    // the base class gives up the children.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exit", "A/child.exit", "A.gone", "A/child.gone", "B.enter",
                                             "B/child.enter", "B.ready", "B/child.ready"}))
        << ::testing::PrintToString(log);
    EXPECT_EQ(host.director().getNextScene(), nullptr);
}

TEST(SceneGraph, DesignResolutionKeepsTheHeightAndFollowsTheAspectRatio) {
    HeadlessHost host({1080, 1920});
    // The height is fixed at 960, half of 1920, so the width becomes 1080 / 2 = 540. Frame points
    // count y from the top and design points from the bottom: the upper right corner (1080, 0)
    // turns into (540, 960).
    EXPECT_FLOAT_EQ(host.director().getVisibleSize().height, 960);
    EXPECT_FLOAT_EQ(host.director().getVisibleSize().width, 540);
    const Vec2 p = host.director().convertFramePointToDesign({1080, 0});
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 960);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(540, 960));
}

TEST(SceneGraph, NamePathsFindNodesBySuffixSkippingUnnamedNodes) {
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> panel = named("Panel");
    // Has no name, so paths pass over it and "Panel/BtnOk" still matches ok below it. otherOk is
    // not under the panel and matches the bare name.
    RefPtr<Node> group = Node::create();
    RefPtr<Node> ok = named("BtnOk");
    RefPtr<Node> otherOk = named("BtnOk");
    scene->addChild(panel);
    panel->addChild(group);
    group->addChild(ok);
    scene->addChild(otherOk);
    host.run(scene);

    EXPECT_EQ(host.find("Panel/BtnOk"), ok.get());
    EXPECT_EQ(host.findAll("BtnOk").size(), 2u);
    EXPECT_EQ(host.find("Other/BtnOk"), nullptr);
    EXPECT_EQ(host.find("Panel"), panel.get());
}

TEST(SceneGraph, DescriptionIsTheClassName) {
    HeadlessHost host;
    EXPECT_EQ(Node::create()->getDescription(), "Node");
    EXPECT_EQ(LayerColor::create({0, 0, 0, 255})->getDescription(), "LayerColor");
}

} // namespace
