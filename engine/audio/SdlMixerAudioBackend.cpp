/*
 * Plays sound through SDL_mixer if LUMORA_HAVE_MIXER is defined; otherwise create just reports
 * that it is absent. create brings up SDL audio, the MP3 decoder and the device in that order, and
 * returns a backend whose Mixer owns the loaded sounds and shuts everything down. An effect goes
 * from file name to cached chunk to channel, and channelIds links the ids given to callers with
 * the channels.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#ifdef LUMORA_HAVE_MIXER

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Also the size of the per-channel tables. When this many effects are sounding, playEffect returns
// -1 until one ends.
constexpr int kChannels = 32;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

Uint8 panLevel(float level) { return static_cast<Uint8>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255)); }

std::string resolve(const std::string& file) { return FileUtils::getInstance().fullPathForFilename(file); }

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every failed step of opening a missing card to standard error, eight lines
// where one says enough. SDL loads the library by name, so setting its error handler in the
// same library first keeps it quiet; the reason still reaches us through SDL_GetError. The
// library stays loaded: it is SDL's as well, and the handler must outlive our use of it.
void silenceAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    if (auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(ignoreAlsaError);
}

// Does not close the device, so create can use it where opening failed; ~Mixer closes the device
// first.
void closeMixer() {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string mixerError() {
    const std::string reason = Mix_GetError();
    return reason.empty() ? "unknown reason" : reason;
}

} // namespace

struct SdlMixerAudioBackend::Mixer {
    // Keyed by the name the caller used, so that unloading finds what preloading made.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // The mixer reuses channels; the id on a channel tells whether it still plays our sound.
    std::vector<int> channelIds = std::vector<int>(kChannels, 0);
    // Kept so that a later change of the effects volume can be combined with each sound's own
    // gain.
    std::vector<float> channelGains = std::vector<float>(kChannels, 1.0f);
    Mix_Music* music = nullptr;
    int lastId = 0;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    // Playback halts before the data it reads is freed, and the data is freed before the device
    // and library are closed.
    ~Mixer() {
        Mix_HaltChannel(-1);
        freeMusic();
        for (const auto& entry : chunks)
            Mix_FreeChunk(entry.second);
        Mix_CloseAudio();
        closeMixer();
    }

    // Loads on first use and keeps ownership; callers must not free the result. A failed load is
    // not remembered, so the next call tries again.
    Mix_Chunk* chunk(const std::string& file) {
        if (const auto found = chunks.find(file); found != chunks.end())
            return found->second;
        const std::string path = resolve(file);
        Mix_Chunk* loaded = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        if (loaded)
            chunks.emplace(file, loaded);
        return loaded;
    }

    // Gives -1 once the sound has ended or its channel has gone to a newer one. Ids below 1 are
    // refused first, because 0 marks a channel not used yet.
    int channelOf(int id) const {
        if (id <= 0)
            return -1;
        const auto found = std::find(channelIds.begin(), channelIds.end(), id);
        const int channel = static_cast<int>(found - channelIds.begin());
        return found != channelIds.end() && Mix_Playing(channel) ? channel : -1;
    }

    // Effects volume 0.5 with gain 0.5 makes 0.25, which is 32 of 128.
    void applyEffectVolume(int channel) { Mix_Volume(channel, mixerVolume(effectsVolume * channelGains[channel])); }

    void freeMusic() {
        Mix_HaltMusic();
        if (music)
            Mix_FreeMusic(music);
        // Cleared so that a second call does not free the same music again.
        music = nullptr;
    }
};

std::unique_ptr<AudioEngine> SdlMixerAudioBackend::create(std::string& error) {
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Mix_Init returns the set of decoders that are ready, so the MP3 bit itself is tested.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        error = "no MP3 decoder: " + mixerError();
        closeMixer();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        // The reason is read before closeMixer, whose calls could replace it.
        error = mixerError();
        closeMixer();
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Mixer is made only after each step has succeeded, so its destructor has a complete setup to
    // undo.
    return std::unique_ptr<AudioEngine>(new SdlMixerAudioBackend(std::make_unique<Mixer>()));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(std::unique_ptr<Mixer> mixer) : _mixer(std::move(mixer)) {}

// Defaulted here, where Mixer is a complete type, as unique_ptr needs for deleting it.
SdlMixerAudioBackend::~SdlMixerAudioBackend() = default;

void SdlMixerAudioBackend::preloadEffect(const std::string& file) { _mixer->chunk(file); }

int SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* chunk = _mixer->chunk(file);
    if (!chunk)
        return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return -1;
    // Overwrites the id of the sound that used this channel before, so stopping that old id cannot
    // cut off the new sound.
    _mixer->channelIds[channel] = ++_mixer->lastId;
    _mixer->channelGains[channel] = clampVolume(gain);
    _mixer->applyEffectVolume(channel);
    // Pan 0 leaves both sides at 255; pan 0.5 gives 128 on the left and, after clamping, 255 on
    // the right.
    Mix_SetPanning(channel, panLevel(1.0f - pan), panLevel(1.0f + pan));
    return _mixer->lastId;
}

void SdlMixerAudioBackend::stopEffect(int id) {
    if (const int channel = _mixer->channelOf(id); channel >= 0)
        Mix_HaltChannel(channel);
}

// Music does not play on these channels and goes on.
void SdlMixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    const auto found = _mixer->chunks.find(file);
    if (found == _mixer->chunks.end())
        return;
    // Freeing a chunk halts the channels that play it.
    Mix_FreeChunk(found->second);
    _mixer->chunks.erase(found);
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    // The old music ends even if the new file cannot be found or loaded.
    _mixer->freeMusic();
    const std::string path = resolve(file);
    if (path.empty())
        return;
    _mixer->music = Mix_LoadMUS(path.c_str());
    if (!_mixer->music)
        return;
    Mix_VolumeMusic(mixerVolume(_mixer->musicVolume));
    // The count here is of plays, so 1 means once, whereas Mix_PlayChannel counts repeats and
    // takes 0.
    Mix_PlayMusic(_mixer->music, loop ? -1 : 1);
}

void SdlMixerAudioBackend::stopBackgroundMusic() { _mixer->freeMusic(); }

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    _mixer->musicVolume = clampVolume(volume);
    Mix_VolumeMusic(mixerVolume(_mixer->musicVolume));
}

float SdlMixerAudioBackend::getBackgroundMusicVolume() const { return _mixer->musicVolume; }

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _mixer->effectsVolume = clampVolume(volume);
    // Reaches effects that are already sounding, too.
    for (int channel = 0; channel < kChannels; ++channel)
        _mixer->applyEffectVolume(channel);
}

float SdlMixerAudioBackend::getEffectsVolume() const { return _mixer->effectsVolume; }

} // namespace engine

#else

namespace engine {

// Fails in the same way as a mixer that cannot start: null, with the reason in error.
std::unique_ptr<AudioEngine> SdlMixerAudioBackend::create(std::string& error) {
    error = "this build has no SDL_mixer";
    return nullptr;
}

} // namespace engine

#endif
