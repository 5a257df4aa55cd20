/*
 * Keeps one lazily made player whose loaded flag, set by preloadAll and cleared by unloadAll,
 * decides whether playSound reaches the audio engine.
 */
#include "games/slots/Sound.h"

#include "engine/audio/AudioEngine.h"

using Sound = SlotsComponent::Sound;

Sound& Sound::getInstance() {
    if (!_instance)
        _instance.reset(new Sound());
    return *_instance;
}

// The next getInstance makes a new object with nothing marked loaded, so preloadAll must run
// again.
void Sound::destroy() { _instance.reset(); }

void Sound::preloadAll() {
    for (const char* file : kAll)
        engine::AudioEngine::getInstance().preloadEffect(file);
    _loaded = true;
}

void Sound::unloadAll() {
    for (const char* file : kAll)
        engine::AudioEngine::getInstance().unloadEffect(file);
    _loaded = false;
}

void Sound::stopAll() { engine::AudioEngine::getInstance().stopAllEffects(); }

void Sound::playSound(const std::string& fileName) {
    if (!_loaded)
        return;
    engine::AudioEngine::getInstance().playEffect(fileName);
}
