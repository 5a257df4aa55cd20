/*
 * Holds the one audio backend that the program shares, creating a recording one on first use.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& installedBackend() {
    static std::unique_ptr<AudioEngine> backend = std::make_unique<RecordingAudioBackend>();
    return backend;
}

} // namespace

AudioEngine& AudioEngine::getInstance() { return *installedBackend(); }

// The previous backend is destroyed here, so references from getInstance must not be kept across
// this call.
void AudioEngine::install(std::unique_ptr<AudioEngine> backend) {
    installedBackend() = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

// NaN is caught first because clamp would pass it through.
float AudioEngine::clampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

} // namespace engine
