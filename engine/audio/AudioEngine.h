#pragma once

#include <memory>
#include <string>

namespace engine {

// Background music and sound effects. Volumes run from 0 to 1. Effect ids are positive; a
// backend that cannot play a file returns -1, and stopping -1 does nothing.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The installed backend; the recording one until another is installed.
    static AudioEngine& getInstance();
    // Null installs a new recording backend.
    static void install(std::unique_ptr<AudioEngine> backend);

    virtual void preloadEffect(const std::string& file) = 0;
    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

protected:
    static float clampVolume(float volume);
};

} // namespace engine
