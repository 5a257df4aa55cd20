#include "engine/render/RowBlender.h"

#include "engine/render/PackedColor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMORA_ROWS_OF_EIGHT 1
// Functions with eight pixels a register are built for processors with AVX2 and run only on
// them.
#define ON_AVX2 __attribute__((target("avx2")))
#endif

namespace engine {

namespace {

uint32_t mixOne(uint32_t top0, uint32_t top1, uint32_t bottom0, uint32_t bottom1, uint32_t across, uint32_t down) {
    return PackedColor::mix(PackedColor::mix(top0, top1, across), PackedColor::mix(bottom0, bottom1, across), down);
}

#if defined(__SSE2__)

// Two pixels a register, one channel a 16-bit lane.
struct Lanes {
    __m128i low;
    __m128i high;
};

Lanes widen(__m128i pixels) {
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
}

__m128i narrowLanes(const Lanes& lanes) { return _mm_packus_epi16(lanes.low, lanes.high); }

// value * factor / 256 per lane; no product exceeds 255 * 256, so 16 bits hold it.
__m128i scaleLane(__m128i value, __m128i factor) { return _mm_srli_epi16(_mm_mullo_epi16(value, factor), 8); }

// a + (b - a) * weight / 256, as a * (256 - weight) + b * weight, which stays below 2^16.
__m128i mixLane(__m128i a, __m128i b, __m128i keep, __m128i weight) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight)), 8);
}

__m128i alphaOfEachPixel(__m128i lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff); }

__m128i overLane(__m128i source, __m128i destination) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alphaOfEachPixel(source));
    return _mm_add_epi16(source, scaleLane(destination, keep));
}

__m128i load(const uint32_t* texels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels)); }

void store(uint32_t* pixels, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value); }

// Tints four texels and blends them over four pixels.
class FourPixels {
public:
    explicit FourPixels(const Color4B& tint)
        : _colour(_mm_setr_epi16(tint.r + 1, tint.g + 1, tint.b + 1, 256, tint.r + 1, tint.g + 1, tint.b + 1, 256)),
          _opacity(_mm_set1_epi16(static_cast<short>(tint.a + 1))),
          _coloured(tint.r != 255 || tint.g != 255 || tint.b != 255), _faded(tint.a != 255) {}

    // A lane of the colour or of the opacity that multiplies by 256 changes nothing.
    Lanes tint(Lanes texels) const {
        if (_coloured)
            texels = {scaleLane(texels.low, _colour), scaleLane(texels.high, _colour)};
        if (_faded)
            texels = {scaleLane(texels.low, _opacity), scaleLane(texels.high, _opacity)};
        return texels;
    }

    // Blends what texelsAt(i) gives for the four pixels from i on, over a run of at least four
    // pixels. A run that does not fill its last group ends with a group that overlaps the one
    // before it, blended over the pixels as they were before the run and stored last: where
    // it overlaps, it holds what the group before stored there, so no pixel is blended twice
    // and nothing is read or written outside the run.
    template <class TexelsAt>
    void run(TexelsAt&& texelsAt, uint32_t* destination, int count) const {
        const bool ragged = count % 4 != 0;
        const int tail = count - 4;
        __m128i last = _mm_setzero_si128();
        if (ragged)
            last = over(tint(texelsAt(tail)), load(destination + tail));
        for (int i = 0; i + 4 <= count; i += 4)
            blend(tint(texelsAt(i)), destination + i);
        if (ragged)
            store(destination + tail, last);
    }

    // Four source pixels over four pixels.
    static __m128i over(const Lanes& source, __m128i under) {
        const __m128i packed = narrowLanes(source);
        const __m128i alphas = _mm_and_si128(packed, _mm_set1_epi32(static_cast<int>(0xff000000u)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xffff)
            return under;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(static_cast<int>(0xff000000u)))) == 0xffff)
            return packed;
        const Lanes below = widen(under);
        return narrowLanes({overLane(source.low, below.low), overLane(source.high, below.high)});
    }

    // The same in place; a group left as it is is not written.
    static void blend(const Lanes& source, uint32_t* destination) {
        const __m128i packed = narrowLanes(source);
        const __m128i alphas = _mm_and_si128(packed, _mm_set1_epi32(static_cast<int>(0xff000000u)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xffff)
            return;
        auto* target = reinterpret_cast<__m128i*>(destination);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(static_cast<int>(0xff000000u)))) == 0xffff) {
            _mm_storeu_si128(target, packed);
            return;
        }
        const Lanes under = widen(_mm_loadu_si128(target));
        _mm_storeu_si128(target, narrowLanes({overLane(source.low, under.low), overLane(source.high, under.high)}));
    }

private:
    __m128i _colour;
    __m128i _opacity;
    bool _coloured;
    bool _faded;
};

// Between columns, then between rows, as PackedColor::mix does it one pixel at a time. A
// weight of 0 leaves the first texel as it is, so that half of the work is left out.
class TexelMix {
public:
    TexelMix(const uint32_t* top, const uint32_t* bottom, uint32_t across, uint32_t down)
        : _top(top), _bottom(bottom), _across(_mm_set1_epi16(static_cast<short>(across))),
          _keepAcross(_mm_set1_epi16(static_cast<short>(256 - across))),
          _down(_mm_set1_epi16(static_cast<short>(down))), _keepDown(_mm_set1_epi16(static_cast<short>(256 - down))) {}

    Lanes both(int i) const { return down(across(_top + i), across(_bottom + i)); }
    Lanes acrossOnly(int i) const { return across(_top + i); }
    Lanes downOnly(int i) const { return down(widen(load(_top + i)), widen(load(_bottom + i))); }

private:
    Lanes across(const uint32_t* texels) const {
        const Lanes left = widen(load(texels));
        const Lanes right = widen(load(texels + 1));
        return {mixLane(left.low, right.low, _keepAcross, _across),
                mixLane(left.high, right.high, _keepAcross, _across)};
    }
    Lanes down(const Lanes& top, const Lanes& bottom) const {
        return {mixLane(top.low, bottom.low, _keepDown, _down), mixLane(top.high, bottom.high, _keepDown, _down)};
    }

    const uint32_t* _top;
    const uint32_t* _bottom;
    __m128i _across;
    __m128i _keepAcross;
    __m128i _down;
    __m128i _keepDown;
};

#endif

#if defined(LUMORA_ROWS_OF_EIGHT)

// The same lanes twice as wide: eight pixels a run step, in two 128-bit halves that widen,
// narrow and shuffle each on its own, so every pixel meets the very operations it meets in
// four-pixel steps and comes out bit for bit alike.
namespace eight {

struct Lanes {
    __m256i low;
    __m256i high;
};

ON_AVX2 inline Lanes widen(__m256i pixels) {
    const __m256i zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero)};
}

ON_AVX2 inline __m256i narrowLanes(const Lanes& lanes) { return _mm256_packus_epi16(lanes.low, lanes.high); }

ON_AVX2 inline __m256i scaleLane(__m256i value, __m256i factor) {
    return _mm256_srli_epi16(_mm256_mullo_epi16(value, factor), 8);
}

ON_AVX2 inline __m256i mixLane(__m256i a, __m256i b, __m256i keep, __m256i weight) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight)), 8);
}

ON_AVX2 inline __m256i overLane(__m256i source, __m256i destination) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xff), 0xff);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), alpha);
    return _mm256_add_epi16(source, scaleLane(destination, keep));
}

ON_AVX2 inline __m256i load(const uint32_t* texels) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
}

ON_AVX2 inline void store(uint32_t* pixels, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

// What FourPixels does, eight at a time.
struct Tint {
    __m256i colour;
    __m256i opacity;
    bool coloured;
    bool faded;

    ON_AVX2 explicit Tint(const Color4B& tint)
        : colour(_mm256_setr_epi16(tint.r + 1, tint.g + 1, tint.b + 1, 256, tint.r + 1, tint.g + 1, tint.b + 1, 256,
                                   tint.r + 1, tint.g + 1, tint.b + 1, 256, tint.r + 1, tint.g + 1, tint.b + 1, 256)),
          opacity(_mm256_set1_epi16(static_cast<short>(tint.a + 1))),
          coloured(tint.r != 255 || tint.g != 255 || tint.b != 255), faded(tint.a != 255) {}

    ON_AVX2 Lanes apply(Lanes texels) const {
        if (coloured)
            texels = {scaleLane(texels.low, colour), scaleLane(texels.high, colour)};
        if (faded)
            texels = {scaleLane(texels.low, opacity), scaleLane(texels.high, opacity)};
        return texels;
    }
};

ON_AVX2 inline __m256i over(const Lanes& source, __m256i under) {
    const __m256i packed = narrowLanes(source);
    const __m256i alphas = _mm256_and_si256(packed, _mm256_set1_epi32(static_cast<int>(0xff000000u)));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_setzero_si256())) == -1)
        return under;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(static_cast<int>(0xff000000u)))) == -1)
        return packed;
    const Lanes below = widen(under);
    return narrowLanes({overLane(source.low, below.low), overLane(source.high, below.high)});
}

ON_AVX2 inline void blend(const Lanes& source, uint32_t* destination) {
    const __m256i packed = narrowLanes(source);
    const __m256i alphas = _mm256_and_si256(packed, _mm256_set1_epi32(static_cast<int>(0xff000000u)));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_setzero_si256())) == -1)
        return;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(static_cast<int>(0xff000000u)))) == -1) {
        store(destination, packed);
        return;
    }
    const Lanes under = widen(load(destination));
    store(destination, narrowLanes({overLane(source.low, under.low), overLane(source.high, under.high)}));
}

// The texels of pixels i to i + 7, by the ways TexelMix reads them; `stepDown` moves them to the
// rows `pitch` texels below.
struct Copied {
    const uint32_t* source;
    ON_AVX2 Lanes at(int i) const { return widen(load(source + i)); }
    void stepDown(int pitch) { source += pitch; }
};

struct Mixed {
    const uint32_t* top;
    const uint32_t* bottom;
    __m256i across;
    __m256i keepAcross;
    __m256i down;
    __m256i keepDown;

    ON_AVX2 Mixed(const uint32_t* t, const uint32_t* b, uint32_t acrossWeight, uint32_t downWeight)
        : top(t), bottom(b), across(_mm256_set1_epi16(static_cast<short>(acrossWeight))),
          keepAcross(_mm256_set1_epi16(static_cast<short>(256 - acrossWeight))),
          down(_mm256_set1_epi16(static_cast<short>(downWeight))),
          keepDown(_mm256_set1_epi16(static_cast<short>(256 - downWeight))) {}

    void stepDown(int pitch) {
        top += pitch;
        bottom += pitch;
    }

    ON_AVX2 Lanes acrossAt(const uint32_t* texels) const {
        const Lanes left = widen(load(texels));
        const Lanes right = widen(load(texels + 1));
        return {mixLane(left.low, right.low, keepAcross, across), mixLane(left.high, right.high, keepAcross, across)};
    }
    ON_AVX2 Lanes downOf(const Lanes& upper, const Lanes& lower) const {
        return {mixLane(upper.low, lower.low, keepDown, down), mixLane(upper.high, lower.high, keepDown, down)};
    }
};

struct Both : Mixed {
    using Mixed::Mixed;
    ON_AVX2 Lanes at(int i) const { return downOf(acrossAt(top + i), acrossAt(bottom + i)); }
};
struct AcrossOnly : Mixed {
    using Mixed::Mixed;
    ON_AVX2 Lanes at(int i) const { return acrossAt(top + i); }
};
struct DownOnly : Mixed {
    using Mixed::Mixed;
    ON_AVX2 Lanes at(int i) const { return downOf(widen(load(top + i)), widen(load(bottom + i))); }
};

// FourPixels::run, eight at a time, over a run of at least eight pixels.
template <class Texels>
ON_AVX2 inline void run(const Texels& texels, const Tint& tint, uint32_t* destination, int count) {
    const bool ragged = count % 8 != 0;
    const int tail = count - 8;
    __m256i last = _mm256_setzero_si256();
    if (ragged)
        last = over(tint.apply(texels.at(tail)), load(destination + tail));
    for (int i = 0; i + 8 <= count; i += 8)
        blend(tint.apply(texels.at(i)), destination + i);
    if (ragged)
        store(destination + tail, last);
}

// `rows` runs, each `sourcePitch` texels and `destinationPitch` pixels below the one before,
// with the tint's lanes made once for all of them.
template <class Texels>
ON_AVX2 void runRows(Texels texels, int sourcePitch, const Color4B& colour, uint32_t* destination, int destinationPitch,
                     int count, int rows) {
    const Tint tint(colour);
    for (int row = 0; row < rows; ++row, destination += destinationPitch) {
        run(texels, tint, destination, count);
        texels.stepDown(sourcePitch);
    }
}

bool available() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

} // namespace eight

#endif

} // namespace

RowBlender::RowBlender(const Color4B& tint) : _tint(tint) {}

uint32_t RowBlender::tinted(uint32_t texel) const {
    const Color4B p = PackedColor::unpack(texel);
    const uint32_t coloured =
        PackedColor::pack(p.r * (_tint.r + 1) >> 8, p.g * (_tint.g + 1) >> 8, p.b * (_tint.b + 1) >> 8, p.a);
    return PackedColor::scale(coloured, _tint.a + 1u);
}

void RowBlender::blendOne(uint32_t source, uint32_t& destination) {
    const uint32_t a = PackedColor::alpha(source);
    if (a == 0)
        return;
    destination = a == 255 ? source : PackedColor::over(source, destination);
}

void RowBlender::copy(const uint32_t* source, uint32_t* destination, int count) const {
    copyRows(source, 0, destination, 0, count, 1);
}

void RowBlender::copyRows(const uint32_t* source, int sourcePitch, uint32_t* destination, int destinationPitch,
                          int count, int rows) const {
#if defined(LUMORA_ROWS_OF_EIGHT)
    if (count >= 8 && eight::available()) {
        eight::runRows(eight::Copied{source}, sourcePitch, _tint, destination, destinationPitch, count, rows);
        return;
    }
#endif
#if defined(__SSE2__)
    if (count >= 4) {
        const FourPixels lanes(_tint);
        for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch)
            lanes.run([&](int at) { return widen(load(source + at)); }, destination, count);
        return;
    }
#endif
    for (int row = 0; row < rows; ++row, source += sourcePitch, destination += destinationPitch) {
        for (int i = 0; i < count; ++i)
            blendOne(tinted(source[i]), destination[i]);
    }
}

void RowBlender::mixRows(const uint32_t* top, const uint32_t* bottom, int sourcePitch, uint32_t across, uint32_t down,
                         uint32_t* destination, int destinationPitch, int count, int rows) const {
#if defined(LUMORA_ROWS_OF_EIGHT)
    if (count >= 8 && eight::available()) {
        if (across == 0) {
            eight::runRows(eight::DownOnly(top, bottom, across, down), sourcePitch, _tint, destination,
                           destinationPitch, count, rows);
        } else if (down == 0) {
            eight::runRows(eight::AcrossOnly(top, bottom, across, down), sourcePitch, _tint, destination,
                           destinationPitch, count, rows);
        } else {
            eight::runRows(eight::Both(top, bottom, across, down), sourcePitch, _tint, destination, destinationPitch,
                           count, rows);
        }
        return;
    }
#endif
#if defined(__SSE2__)
    if (count >= 4) {
        const FourPixels lanes(_tint);
        for (int row = 0; row < rows;
             ++row, top += sourcePitch, bottom += sourcePitch, destination += destinationPitch) {
            const TexelMix texels(top, bottom, across, down);
            if (across == 0) {
                lanes.run([&](int at) { return texels.downOnly(at); }, destination, count);
            } else if (down == 0) {
                lanes.run([&](int at) { return texels.acrossOnly(at); }, destination, count);
            } else {
                lanes.run([&](int at) { return texels.both(at); }, destination, count);
            }
        }
        return;
    }
#endif
    for (int row = 0; row < rows; ++row, top += sourcePitch, bottom += sourcePitch, destination += destinationPitch) {
        for (int i = 0; i < count; ++i) {
            const uint32_t texel = across == 0 ? PackedColor::mix(top[i], bottom[i], down)
                                               : mixOne(top[i], top[i + 1], bottom[i], bottom[i + 1], across, down);
            blendOne(tinted(texel), destination[i]);
        }
    }
}

void RowBlender::spread(const uint32_t* top, const uint32_t* bottom, uint32_t down, uint32_t* destination,
                        int count) const {
    if (count <= 0)
        return;
    const uint32_t texel = tinted(PackedColor::mix(*top, *bottom, down));
    for (int i = 0; i < count; ++i)
        blendOne(texel, destination[i]);
}

void RowBlender::mixColumnRows(const uint32_t* top, const uint32_t* bottom, int sourcePitch, const Columns& columns,
                               uint32_t down, uint32_t* destination, int destinationPitch, int rows) const {
    // The edge columns and the mixed ones never share a pixel, so each goes as its own block.
    const uint32_t* edgeTop = top;
    const uint32_t* edgeBottom = bottom;
    uint32_t* edgeRow = destination;
    for (int row = 0; row < rows && (columns.before > 0 || columns.after > 0); ++row) {
        spread(edgeTop + columns.left, edgeBottom + columns.left, down, edgeRow, columns.before);
        spread(edgeTop + columns.right, edgeBottom + columns.right, down, edgeRow + columns.before + columns.count,
               columns.after);
        edgeTop += sourcePitch;
        edgeBottom += sourcePitch;
        edgeRow += destinationPitch;
    }
    mixRows(top + columns.first, bottom + columns.first, sourcePitch, columns.across, down,
            destination + columns.before, destinationPitch, columns.count, rows);
}

} // namespace engine
