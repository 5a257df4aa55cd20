/*
 * Encodes a whole sound in memory with LAME: one call takes all samples, a flush fetches what LAME
 * still holds, and the tag then replaces the first frame. The order is fixed, since the tag
 * describes the finished stream. A smart pointer holds the encoder, so the early returns close it
 * too.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace soundgen {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

// LAME's own bound on the output of one call: 1.25 bytes per sample and 7200 more.
std::size_t outputBound(std::size_t samples) { return samples + samples / 4 + 7200; }

Lame openEncoder(int sampleRate, int kbps) {
    Lame lame(lame_init());
    if (!lame)
        return nullptr;
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Left unset, LAME may choose a lower rate to suit the bit rate and resample the sound.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0)
        return nullptr;
    return lame;
}

} // namespace

bool Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps, std::vector<unsigned char>& out,
                        std::string& error) {
    const Lame lame = openEncoder(sampleRate, kbps);
    if (!lame) {
        error = "LAME refuses " + std::to_string(sampleRate) + " Hz mono at " + std::to_string(kbps) + " kbit/s";
        return false;
    }
    // One second at 44100 Hz reserves 44100 + 11025 + 7200 = 62325 bytes; the real size is known
    // only after encoding.
    out.assign(outputBound(samples.size()), 0);
    // With one channel LAME reads the left buffer only.
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), int(samples.size()),
                                                      out.data(), int(out.size()));
    if (written < 0) {
        error = "LAME failed with " + std::to_string(written);
        return false;
    }
    std::vector<unsigned char> tail(outputBound(0));
    const int flushed = lame_encode_flush(lame.get(), tail.data(), int(tail.size()));
    if (flushed < 0) {
        error = "LAME failed to finish with " + std::to_string(flushed);
        return false;
    }
    // Cut to the bytes really written before the tail is added, or the unused zeros would end up
    // inside the stream.
    out.resize(std::size_t(written));
    out.insert(out.end(), tail.begin(), tail.begin() + flushed);
    // The stream opens with a blank frame that LAME reserves for the tag it can write only now.
    std::vector<unsigned char> tag(outputBound(0));
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // For a buffer that is too small LAME returns the size it needs and writes nothing. The last
    // test keeps the copy below inside the stream.
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
        error = "LAME gave no Info tag";
        return false;
    }
    std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    return true;
}

} // namespace soundgen
