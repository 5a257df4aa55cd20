#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Mono samples to a constant-bit-rate MP3 through LAME. The first frame carries LAME's Info
// tag with the encoder delay and padding, so that decoders trim them and a loop meets its
// start without a gap.
class Mp3Encoder {
public:
    // False, with LAME's reason in `error`, when the encoder refuses.
    static bool encode(const std::vector<float>& samples, int sampleRate, int kbps, std::vector<unsigned char>& out,
                       std::string& error);
};

} // namespace soundgen
