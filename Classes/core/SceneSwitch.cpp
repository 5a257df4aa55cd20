/*
 * Changes scenes in two steps. switchScene stores the target and puts up a loading screen, whose
 * one-shot timer then creates the target and replaces the loading screen with it. The target is a
 * static read when the timer fires, so a value set in between is the one that opens.
 */
#include "core/SceneSwitch.h"

#include "core/Loading.h"
#include "core/SceneSplash.h"
#include "games/baccarat/SceneBaccarat.h"
#include "games/roulette/SceneRoulette.h"
#include "games/slots/SceneSlots.h"
#include "games/texasholdem/SceneTexasHoldem.h"
#include "games/videopoker/SceneVideoPoker.h"
#include "lobby/SceneLobby.h"

#include "engine/base/Director.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSwitchTimer = "SceneSwitch::doSwitch";

} // namespace

void SceneSwitch::switchScene(e_scene target) {
    scene = target;
    engine::Director::getInstance().replaceScene(create());
}

engine::RefPtr<SceneSwitch> SceneSwitch::create() {
    engine::RefPtr<SceneSwitch> switcher(new SceneSwitch());
    switcher->build();
    return switcher;
}

void SceneSwitch::build() {
    char picture[32];
    // The remainder is 0 to 2, so adding 1 gives 1 to 3; a remainder of 2 names
    // "Image/LoadingScreen03.jpg", 25 characters that fit the buffer.
    std::snprintf(picture, sizeof picture, "Image/LoadingScreen%02ld.jpg", lrand48() % kLoadingScreens + 1);
    SceneSplash::addFullHeightPicture(*this, picture);
    // A time limit of 0 keeps the spinner up for as long as this scene lasts.
    Loading::show(this, 0, false, nullptr);
    scheduleOnce([this](float dt) { doSwitch(dt); }, kSwitchDelay, kSwitchTimer);
}

void SceneSwitch::doSwitch(float) {
    engine::RefPtr<engine::Scene> target = createTarget(scene);
    assert(target && "only the e_scene values open a scene");
    // Where assert is compiled out, an unknown value ends here and the loading screen stays.
    if (!target)
        return;
    engine::Director::getInstance().replaceScene(target.get());
}

engine::RefPtr<engine::Scene> SceneSwitch::createTarget(e_scene target) {
    switch (target) {
    case e_scene_lobby: return SceneLobby::create();
    case e_scene_roulette: return SceneRoulette::create();
    case e_scene_videopoker: return SceneVideoPoker::create();
    case e_scene_baccarat: return SceneBaccarat::create();
    case e_scene_slots: return SceneSlots::create();
    case e_scene_texasholdem: return SceneTexasHoldem::create();
    }
    // Reached by a number cast to e_scene that matches no case. With no default label, compilers
    // can warn about a new scene that the switch does not handle.
    return nullptr;
}
