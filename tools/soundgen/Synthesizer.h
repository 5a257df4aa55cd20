#pragma once

#include "SoundEntry.h"

#include <vector>

namespace soundgen {

// Turns a manifest entry into mono samples. Every recipe is built from a few voices (tones
// with a pitch sweep and an envelope, struck bells, filtered noise) on a fixed timeline, and
// its noise comes from a generator seeded by the path, so the same entry always gives the
// same samples.
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    // Exactly the entry's length, peaks scaled to a level that leaves the encoder headroom.
    static std::vector<float> render(const SoundEntry& entry);
};

} // namespace soundgen
