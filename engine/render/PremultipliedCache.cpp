/*
 * Turns a picture's bytes into tightly packed premultiplied words on its first use and hands out
 * the kept copy until it goes unused for too long.
 */
#include "engine/render/PremultipliedCache.h"

#include "engine/render/PackedColor.h"

#include <algorithm>

namespace engine {

PremultipliedCache::Image PremultipliedCache::premultiplied(const PixelView& view) {
    PremultipliedCache::Image image;
    image.width = view.width;
    image.height = view.height;
    image.pixels.resize(static_cast<size_t>(view.width) * view.height);
    uint8_t lowestAlpha = 255;
    for (int y = 0; y < view.height; ++y) {
        // pitch counts bytes and may exceed width * 4; the copy has no such padding.
        const uint8_t* source = view.data + static_cast<size_t>(y) * view.pitch;
        uint32_t* target = image.pixels.data() + static_cast<size_t>(y) * view.width;
        for (int x = 0; x < view.width; ++x, source += 4) {
            target[x] = PackedColor::premultiply({source[0], source[1], source[2], source[3]});
            lowestAlpha = std::min(lowestAlpha, source[3]);
        }
    }
    image.opaque = lowestAlpha == 255;
    return image;
}

const PremultipliedCache::Image* PremultipliedCache::imageFor(Texture2D& texture) {
    // The pointer holds until beginFrame drops the copy: one last used in frame 10 survives frame
    // 130 and goes in 131.
    return _images.valueFor(texture, &PremultipliedCache::premultiplied);
}

void PremultipliedCache::beginFrame() {
    _images.beginFrame([](const Image&) {});
}

} // namespace engine
