/*
 * Puts a recorder beside a real audio engine behind the same interface. Starts go to both, while
 * volumes, stops and the playing state concern only the speaker, so what is heard does not depend
 * on the record.
 */
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <memory>
#include <vector>

// Plays through the window's sound backend and remembers what was started, so that the
// automation driver can report the sounds of a run that is also heard.
class AudioTap : public engine::AudioEngine {
public:
    // Takes ownership; `speaker` must not be null, as the forwarding methods use it unchecked.
    explicit AudioTap(std::unique_ptr<engine::AudioEngine> speaker) : _speaker(std::move(speaker)) {}

    // Reads the record alone, so it also lists a sound that the speaker could not play.
    std::vector<engine::RecordingAudioBackend::StartedSound> takeStarted() { return _record.takeStarted(); }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return _speaker->isBackgroundMusicPlaying(); }

    void setBackgroundMusicVolume(float volume) override { _speaker->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return _speaker->getBackgroundMusicVolume(); }
    void setEffectsVolume(float volume) override { _speaker->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return _speaker->getEffectsVolume(); }

private:
    std::unique_ptr<engine::AudioEngine> _speaker;
    // Sees starts only, so it cannot tell whether a sound is still playing.
    engine::RecordingAudioBackend _record;
};
