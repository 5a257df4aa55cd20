#pragma once

#include "core/Utility.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Layer.h"
#include "engine/base/Scene.h"

// The base of every modal window: one instance of T per scene, created on first use (or
// preloaded when the scene is entered), kept hidden in the scene between uses and destroyed
// with it. The window id is its tag and its z-order in the scene, so a window with a higher
// id is drawn above one with a lower id, and both above the scene's own content.
//
// T builds its content in its constructor (normally through Utility::popupWindowFromJsonFile)
// and befriends PopupWindow<T, id> so that only this template creates it.
template <class T, int id>
class PopupWindow : public engine::Layer {
public:
    static constexpr int kWindowId = id;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr const char* kPopupSound = "Sound/sfx_ui_popup.mp3";

    // Does nothing when the window exists. Without a scene, or when the scene already holds
    // another node with the window's tag, the new window is dropped again.
    static void preload(engine::Scene* scene) {
        if (_instance)
            return;
        engine::RefPtr<T> window(new T());
        _instance = window.get();
        window->_isInstance = true;
        window->setTag(id);
        // Fading the window fades everything in it.
        window->setCascadeOpacityEnabled(true);
        window->setVisible(false);
        if (!scene || scene->getChildByTag(id))
            return;
        scene->addChild(window, id, id);
    }

    // The window of this scene if one was made; unlike instance() it never creates one.
    static T* existing() { return _instance; }

    // Null when the window could not be put in the running scene (see preload).
    static T* instance() {
        if (!_instance)
            preload(engine::Director::getInstance().getRunningScene());
        return _instance;
    }

    ~PopupWindow() override {
        if (_isInstance)
            _instance = nullptr;
    }

protected:
    PopupWindow() = default;

    // The usual way in and out; the window stays in the scene, hidden, for the next time.
    void fadeIn() {
        Utility::fadeInNode(this, kFadeSeconds);
        playPopupSound();
    }
    void fadeOut() { Utility::fadeOutNode(this, kFadeSeconds); }

    static void playPopupSound() { engine::AudioEngine::getInstance().playEffect(kPopupSound); }

private:
    static inline T* _instance = nullptr;
    bool _isInstance = false;
};
