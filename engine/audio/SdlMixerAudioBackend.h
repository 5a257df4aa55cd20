#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays through SDL_mixer, for window mode. Files are found through FileUtils. The mixer has
// no per-sound pitch, so pitch is ignored.
class SdlMixerAudioBackend final : public AudioEngine {
public:
    // Opens the audio device; null, with the reason in `error`, when this build has no mixer,
    // the mixer cannot decode MP3 or there is no device. Nothing is written to standard error.
    static std::unique_ptr<AudioEngine> create(std::string& error);
    ~SdlMixerAudioBackend() override;

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;

private:
    struct Mixer;

    explicit SdlMixerAudioBackend(std::unique_ptr<Mixer> mixer);

    std::unique_ptr<Mixer> _mixer;
};

} // namespace engine
