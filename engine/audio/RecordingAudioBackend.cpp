/*
 * Notes audio calls in lists and counters instead of sounding them. Started effects go both into a
 * lasting list and into the one that takeStarted empties; music goes only into the second.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <memory>
#include <utility>

namespace engine {

RecordingAudioBackend& RecordingAudioBackend::install() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // Moving the pointer leaves the object where it is, so this reference holds until another
    // backend is installed.
    RecordingAudioBackend& installed = *backend;
    AudioEngine::install(std::move(backend));
    return installed;
}

void RecordingAudioBackend::preloadEffect(const std::string& file) { _preloads.push_back(file); }

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Ids count up from 1, which leaves 0 for music.
    const StartedSound sound{file, loop, pitch, pan, gain, ++_lastId, false};
    _effects.push_back(sound);
    _sinceLastTake.push_back(sound);
    return sound.id;
}

// The id is noted as given, even if no effect ever had it.
void RecordingAudioBackend::stopEffect(int id) { _stoppedIds.push_back(id); }

void RecordingAudioBackend::stopAllEffects() { ++_stopAllCount; }

void RecordingAudioBackend::unloadEffect(const std::string& file) { _unloads.push_back(file); }

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    _music = file;
    _musicLoops = loop;
    _sinceLastTake.push_back({file, loop, 1.0f, 0.0f, 1.0f, 0, true});
}

void RecordingAudioBackend::stopBackgroundMusic() {
    _music.clear();
    _musicLoops = false;
}

std::vector<RecordingAudioBackend::StartedSound> RecordingAudioBackend::takeStarted() {
    return std::exchange(_sinceLastTake, {});
}

} // namespace engine
