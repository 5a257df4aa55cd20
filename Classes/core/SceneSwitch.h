#pragma once

#include "engine/base/Scene.h"

#include <cstdint>

// The scenes a switch scene can open: the lobby, and each game room at its game number + 2.
enum e_scene : std::int32_t {
    e_scene_lobby = 2,
    e_scene_roulette = 3,
    e_scene_videopoker = 4,
    e_scene_baccarat = 5,
    e_scene_slots = 6,
    e_scene_texasholdem = 7,
};

// Stands between the lobby and the rooms: it shows a loading picture and a spinner, and opens
// the next scene a moment later, so that it is drawn before the slow creation of that scene.
class SceneSwitch : public engine::Scene {
public:
    static constexpr float kSwitchDelay = 0.1f;
    static constexpr int kLoadingScreens = 3;

    // The scene the next switch scene opens.
    static inline e_scene scene = e_scene_lobby;

    static void switchScene(e_scene target);
    static engine::RefPtr<SceneSwitch> create();

    void doSwitch(float);

private:
    SceneSwitch() = default;
    void build();
    static engine::RefPtr<engine::Scene> createTarget(e_scene target);
};
