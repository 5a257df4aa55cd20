/*
 * Checks the scene shown between two others: which picture it takes, and when it gives way to its
 * target. The first test only creates the scene, over many random seeds; the second runs whole
 * switches and counts frames. The room scenes read the shared me->roomLevel, so it must hold a
 * valid level before a switch begins.
 */
#include "AppTestSupport.h"

#include "core/SceneSwitch.h"
#include "core/UserInfo.h"

#include "engine/2d/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using SwitchScene = AppFixture;

// Returns the first sprite among the direct children, or null when there is none.
const engine::Sprite* loadingPicture(const engine::Scene& scene) {
    for (const auto& child : scene.getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()))
            return sprite;
    }
    return nullptr;
}

TEST_F(SwitchScene, ShowsOneOfTheThreeLoadingPicturesWhateverTheSeed) {
    const std::set<std::string> pictures = {"Image/LoadingScreen01.jpg", "Image/LoadingScreen02.jpg",
                                            "Image/LoadingScreen03.jpg"};
    std::set<std::string> seen;
    for (long seed = 0; seed < 200; ++seed) {
        // Fixed seeds make the random choice repeatable, so a failure can be reproduced from the
        // seed in its message.
        srand48(seed);
        auto scene = SceneSwitch::create();
        const engine::Sprite* picture = loadingPicture(*scene);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(pictures.count(picture->getPictureName()), 1u) << picture->getPictureName() << " seed " << seed;
        EXPECT_FALSE(picture->isEmpty()) << picture->getPictureName();
        seen.insert(picture->getPictureName());
    }
    // The loop shows that no other picture appears; this shows that each of the three does.
    EXPECT_EQ(seen, pictures);
}

TEST_F(SwitchScene, OpensTheChosenSceneAfterATenthOfASecond) {
    // As after entering a room: the rooms open at a level they have.
    me->roomLevel = 1;
    const struct {
        e_scene target;
        const char* scene;
    } cases[] = {
        {e_scene_lobby, "SceneLobby"},           {e_scene_roulette, "SceneRoulette"},
        {e_scene_videopoker, "SceneVideoPoker"}, {e_scene_baccarat, "SceneBaccarat"},
        {e_scene_slots, "SceneSlots"},           {e_scene_texasholdem, "SceneTexasHoldem"},
    };
    // A room is made for a level its table knows.
    me->roomLevel = 1;
    // The scene is not reset between rounds, so from the second round on the switch starts in the
    // scene opened before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        SceneSwitch::switchScene(c.target);
        EXPECT_EQ(SceneSwitch::scene, c.target);
        host.frame();
        ASSERT_EQ(host.scene()->getDescription(), "SceneSwitch");
        EXPECT_NE(Loading::get(host.scene()), nullptr);

        // Rounded, because a quotient such as 5.999 would be cut to 5. With 0.1 seconds at 60
        // frames a second the result is 6: five frames still show the switch scene, and the sixth
        // opens the target.
        const long delayFrames = std::lround(SceneSwitch::kSwitchDelay / engine::HeadlessHost::kFrame);
        for (long frame = 1; frame < delayFrames; ++frame)
            host.frame();
        EXPECT_EQ(host.scene()->getDescription(), "SceneSwitch");
        host.frame();
        EXPECT_EQ(host.scene()->getDescription(), c.scene);
        EXPECT_EQ(Loading::count(), 0u) << "the indicator goes with the switch scene";
    }
}

} // namespace
