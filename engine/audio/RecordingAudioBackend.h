#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays nothing and remembers every call, for tests, headless runs and the automation driver.
class RecordingAudioBackend : public AudioEngine {
public:
    struct StartedSound {
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        // 0 for background music.
        int id = 0;
        bool isMusic = false;
    };

    // Installs a new recording backend in place of the current one and returns it.
    static RecordingAudioBackend& install();

    void preloadEffect(const std::string& file) override;
    // The defaults repeat the interface's so that a test may call the backend directly.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !_music.empty(); }

    void setBackgroundMusicVolume(float volume) override { _musicVolume = clampVolume(volume); }
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    void setEffectsVolume(float volume) override { _effectsVolume = clampVolume(volume); }
    float getEffectsVolume() const override { return _effectsVolume; }

    // Every effect started since this backend was made, in order.
    const std::vector<StartedSound>& effects() const { return _effects; }
    // The effects and music started since the previous call; the list starts empty again.
    std::vector<StartedSound> takeStarted();

    const std::vector<int>& stoppedIds() const { return _stoppedIds; }
    int stopAllCount() const { return _stopAllCount; }
    const std::vector<std::string>& preloads() const { return _preloads; }
    const std::vector<std::string>& unloads() const { return _unloads; }
    // The file of the music playing now; empty when none is.
    const std::string& music() const { return _music; }
    bool isMusicLooping() const { return _musicLoops; }

private:
    std::vector<StartedSound> _effects;
    std::vector<StartedSound> _sinceLastTake;
    std::vector<int> _stoppedIds;
    int _stopAllCount = 0;
    std::vector<std::string> _preloads;
    std::vector<std::string> _unloads;
    std::string _music;
    bool _musicLoops = false;
    int _lastId = 0;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

} // namespace engine
