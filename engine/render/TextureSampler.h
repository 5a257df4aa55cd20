#pragma once

#include "engine/render/PackedColor.h"
#include "engine/render/PixelBounds.h"
#include "engine/render/PremultipliedCache.h"

#include <algorithm>
#include <cstdint>

namespace engine {

// Reads a tinted picture as premultiplied colour without ever leaving `region` (texels
// [x0, x1) x [y0, y1), inside the picture): a frame of an atlas never shows the frames next
// to it. Positions are 16.16 fixed point in texel space, where texel i spans [i, i + 1), so
// sampling at a texel's centre reads it alone.
class TextureSampler {
public:
    static constexpr int kOne = 1 << 16;

    TextureSampler(const PremultipliedCache::Image& image, const PixelBounds& region, const Color4B& tint)
        : _image(image), _region(region), _tint(tint),
          _kind(tint.r == 255 && tint.g == 255 && tint.b == 255 ? (tint.a == 255 ? Tint::None : Tint::Opacity)
                                                                : Tint::Colour) {}

    // Blends the four texels around (u, v).
    uint32_t bilinear(int64_t u, int64_t v) const {
        const Axis ax = axis(u, _region.x0, _region.x1);
        const Axis ay = axis(v, _region.y0, _region.y1);
        const uint32_t* top = row(ay.first);
        const uint32_t* bottom = row(ay.second);
        const uint32_t upper = PackedColor::mix(top[ax.first], top[ax.second], ax.weight);
        const uint32_t lower = PackedColor::mix(bottom[ax.first], bottom[ax.second], ax.weight);
        return tinted(PackedColor::mix(upper, lower, ay.weight));
    }

    // The texel at whole texel coordinates, clamped into the region.
    uint32_t texel(int x, int y) const {
        return tinted(row(std::clamp(y, _region.y0, _region.y1 - 1))[std::clamp(x, _region.x0, _region.x1 - 1)]);
    }

    // The two texels that a position between low and high reads along one axis.
    struct Axis {
        int first;
        int second;
        uint32_t weight; // of `second`, 0..256
    };
    static Axis axis(int64_t at, int low, int high) {
        const int64_t position = std::clamp<int64_t>(at - kOne / 2, int64_t{low} * kOne, int64_t{high - 1} * kOne);
        const int first = static_cast<int>(position >> 16);
        return {first, std::min(first + 1, high - 1), static_cast<uint32_t>((position >> 8) & 0xff)};
    }
    const uint32_t* row(int y) const { return _image.pixels.data() + static_cast<size_t>(y) * _image.width; }
    // Texels from one row to the next.
    int pitch() const { return _image.width; }
    const PixelBounds& region() const { return _region; }
    const Color4B& tint() const { return _tint; }

private:
    enum class Tint { None, Opacity, Colour };

    uint32_t tinted(uint32_t c) const {
        if (_kind == Tint::None)
            return c;
        if (_kind == Tint::Colour) {
            // Each colour channel only shrinks, so it stays at or below alpha.
            const Color4B p = PackedColor::unpack(c);
            c = PackedColor::pack(p.r * (_tint.r + 1) >> 8, p.g * (_tint.g + 1) >> 8, p.b * (_tint.b + 1) >> 8, p.a);
        }
        return PackedColor::scale(c, _tint.a + 1u);
    }

    const PremultipliedCache::Image& _image;
    PixelBounds _region;
    Color4B _tint;
    Tint _kind;
};

} // namespace engine
