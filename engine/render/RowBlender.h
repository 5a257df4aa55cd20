#pragma once

#include "engine/base/Types.h"

#include <cstdint>

namespace engine {

// Blends runs of premultiplied texels, tinted, source over a row of the picture: the inner
// loop of pictures drawn upright at their own size. Four pixels go at a time in 16-bit lanes
// (SSE2; NEON has the same lanes), and every result is bit for bit what PackedColor gives for
// one pixel, so the fast path never changes a picture. Runs of opaque texels at full tint are
// stored as they are, runs of transparent ones skipped.
class RowBlender {
public:
    explicit RowBlender(const Color4B& tint);

    // Where a row of pixels between whole texels reads its two rows of texels, as offsets
    // into them: `before` pixels from column `left` alone, then `count` pixels mixed from
    // column `first` on, then `after` pixels from column `right` alone.
    struct Columns {
        int before = 0;
        int count = 0;
        int after = 0;
        int left = 0;
        int first = 0;
        int right = 0;
        uint32_t across = 0;
    };

    // destination[i] = source[i] tinted, over destination[i].
    void copy(const uint32_t* source, uint32_t* destination, int count) const;
    // The same for `rows` rows, each `pitch` texels or pixels below the one before.
    void copyRows(const uint32_t* source, int sourcePitch, uint32_t* destination, int destinationPitch, int count,
                  int rows) const;
    // The same for `rows` rows with each source texel a bilinear mix: between columns i and
    // i + 1 by `across` / 256, then between the `top` and `bottom` rows by `down` / 256. Reads
    // count + 1 texels of each row, or count when `across` is 0; `top` and `bottom` step down by
    // `sourcePitch` texels a row.
    void mixRows(const uint32_t* top, const uint32_t* bottom, int sourcePitch, uint32_t across, uint32_t down,
                 uint32_t* destination, int destinationPitch, int count, int rows) const;
    // Every pixel from the one texel column: the mix of top[0] and bottom[0] by `down` / 256.
    void spread(const uint32_t* top, const uint32_t* bottom, uint32_t down, uint32_t* destination, int count) const;
    // Whole rows read as `columns` says (spread, mix, spread), `rows` of them that all mix with
    // the weight `down`, stepping as mixRows does.
    void mixColumnRows(const uint32_t* top, const uint32_t* bottom, int sourcePitch, const Columns& columns,
                       uint32_t down, uint32_t* destination, int destinationPitch, int rows) const;

private:
    uint32_t tinted(uint32_t texel) const;
    static void blendOne(uint32_t source, uint32_t& destination);

    Color4B _tint;
};

} // namespace engine
