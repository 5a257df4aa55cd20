#pragma once

#include "engine/2d/Sprite.h"
#include "engine/base/Scene.h"

#include <string>

// The first scene: the company picture fades in, stays and fades out, three seconds that
// cannot be skipped, then the login scene takes over.
class SceneSplash : public engine::Scene {
public:
    static constexpr float kFadeSeconds = 1;
    static constexpr float kHoldSeconds = 1;

    static engine::RefPtr<SceneSplash> create();

    // A picture that fills the visible height, centred on `scene`; the loading screens show
    // theirs the same way.
    static engine::Sprite* addFullHeightPicture(engine::Scene& scene, const std::string& file);

    void showCompanyLogo();
    void enterLoginScene();

private:
    SceneSplash() = default;
};
