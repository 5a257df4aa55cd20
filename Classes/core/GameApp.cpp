#include "core/GameApp.h"

#include "core/Achievements.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/LocalLabelReader.h"
#include "core/SceneSplash.h"
#include "core/Strings.h"
#include "lobby/SceneLogin.h"
#include "net/PreHandlers.h"

#include "engine/base/Director.h"
#include "engine/base/GameView.h"
#include "engine/io/DeviceLanguage.h"

#include <cstdlib>
#include <ctime>

void GameApp::init() {
    srand48(static_cast<long>(std::time(nullptr)));
    Config::instance().load();
    Items::instance().load();
    Achievements::instance().load();
    LocalLabelReader::registerWithLoader();
    Strings::instance().load(engine::DeviceLanguage::isChinese() ? "cn" : "en");
}

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GameView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    init();
    setUpView();
    SceneLogin::installConnectionEvents();
    PreHandlers::install();
    engine::Director::getInstance().runWithScene(SceneSplash::create());
    return true;
}

void GameApp::setUpView() {
    engine::Director& director = engine::Director::getInstance();
    // The phone's shell installs its surface before launching; elsewhere the view is ours,
    // as large as the frame the platform gave.
    if (!director.getGameView()) {
        auto view = engine::GameView::create(kTitle, director.getFrameSize());
        director.setGameView(view);
    }
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    director.setContentScaleFactor(1.0f);
    director.setAnimationInterval(1.0 / 60);
}

void GameApp::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }
