/*
 * Plays the opening picture as one action sequence whose last step opens the login scene, so that
 * move needs no timer of its own. The code that fits a picture to the screen height is shared with
 * the loading screens.
 */
#include "core/SceneSplash.h"

#include "lobby/SceneLogin.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"

namespace {

constexpr const char* kSplashPicture = "Image/Splash.jpg";

} // namespace

engine::RefPtr<SceneSplash> SceneSplash::create() {
    engine::RefPtr<SceneSplash> scene(new SceneSplash());
    scene->showCompanyLogo();
    return scene;
}

engine::Sprite* SceneSplash::addFullHeightPicture(engine::Scene& scene, const std::string& file) {
    auto picture = engine::Sprite::create(file);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float pictureHeight = picture->getContentSize().height;
    // A missing picture has no height; scaling by infinity would poison every transform below.
    if (pictureHeight > 0)
        picture->setScale(visible.height / pictureHeight);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(visible.width / 2, visible.height / 2);
    scene.addChild(picture);
    return picture.get();
}

void SceneSplash::showCompanyLogo() {
    engine::Sprite* picture = addFullHeightPicture(*this, kSplashPicture);
    // Starts fully transparent, so the picture does not flash up before the fade begins.
    picture->setOpacity(0);
    picture->runAction(engine::Sequence::create({
        engine::FadeIn::create(kFadeSeconds),
        engine::DelayTime::create(kHoldSeconds),
        engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([this] { enterLoginScene(); }),
    }));
}

void SceneSplash::enterLoginScene() { SceneLogin::show(e_login_reason_start); }
