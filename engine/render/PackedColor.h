#pragma once

#include "engine/base/Types.h"

#include <bit>
#include <cstdint>

namespace engine {

// Colours as the renderer works with them: premultiplied by alpha and packed in one 32-bit
// word whose bytes in memory are R, G, B, A. Red with blue and green with alpha sit in
// alternate bytes, so one multiplication scales two channels at once.
class PackedColor {
public:
    static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

    static constexpr uint32_t kEvenBytes = 0x00ff00ffu;

    static constexpr uint32_t pack(int r, int g, int b, int a) {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(a) << 24;
    }
    static constexpr Color4B unpack(uint32_t c) {
        return {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                static_cast<uint8_t>(c >> 24)};
    }
    static constexpr uint32_t alpha(uint32_t c) { return c >> 24; }

    static constexpr uint32_t premultiply(const Color4B& c) {
        const auto scale = [&](int v) { return (v * c.a + 127) / 255; };
        return pack(scale(c.r), scale(c.g), scale(c.b), c.a);
    }

    // Every channel times weight / 256 (weight 0..256). Scaling all channels alike keeps
    // each colour channel at or below alpha.
    static constexpr uint32_t scale(uint32_t c, uint32_t weight) {
        const uint32_t evens = ((c & kEvenBytes) * weight >> 8) & kEvenBytes;
        const uint32_t odds = (((c >> 8) & kEvenBytes) * weight >> 8) & kEvenBytes;
        return evens | odds << 8;
    }

    // a + (b - a) * weight / 256, per channel.
    static constexpr uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
        const uint32_t keep = 256 - weight;
        const uint32_t evens = (((a & kEvenBytes) * keep + (b & kEvenBytes) * weight) >> 8) & kEvenBytes;
        const uint32_t odds = ((((a >> 8) & kEvenBytes) * keep + ((b >> 8) & kEvenBytes) * weight) >> 8) & kEvenBytes;
        return evens | odds << 8;
    }

    // Source over destination. With the source premultiplied no channel can exceed 255.
    static constexpr uint32_t over(uint32_t source, uint32_t destination) {
        return source + scale(destination, 256 - alpha(source));
    }
};

} // namespace engine
