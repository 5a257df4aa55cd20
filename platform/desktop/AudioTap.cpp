/*
 * Forwards each call to the speaker, and first notes the start of an effect or of music in the
 * record. Stops, preloads and unloads are not recorded.
 */
#include "AudioTap.h"

void AudioTap::preloadEffect(const std::string& file) { _speaker->preloadEffect(file); }

int AudioTap::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    _record.playEffect(file, loop, pitch, pan, gain);
    // The speaker's id is returned because stopEffect hands it back to the speaker.
    return _speaker->playEffect(file, loop, pitch, pan, gain);
}

void AudioTap::stopEffect(int id) { _speaker->stopEffect(id); }

void AudioTap::stopAllEffects() { _speaker->stopAllEffects(); }

void AudioTap::unloadEffect(const std::string& file) { _speaker->unloadEffect(file); }

void AudioTap::playBackgroundMusic(const std::string& file, bool loop) {
    _record.playBackgroundMusic(file, loop);
    _speaker->playBackgroundMusic(file, loop);
}

void AudioTap::stopBackgroundMusic() { _speaker->stopBackgroundMusic(); }
