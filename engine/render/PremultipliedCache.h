#pragma once

#include "engine/render/RecentTextureCache.h"

#include <cstdint>
#include <vector>

namespace engine {

// Premultiplied copies of the pictures drawn lately, made once instead of for every texel of
// every frame. A copy that has not been drawn for a while is dropped, so pictures made for
// texts that keep changing do not pile up.
class PremultipliedCache {
public:
    struct Image {
        std::vector<uint32_t> pixels; // PackedColor words, rows top first
        int width = 0;
        int height = 0;
        bool opaque = false; // every texel has full alpha
    };

    // The premultiplied copy of a picture's texels.
    static Image premultiplied(const PixelView& view);

    // Null when the picture cannot be decoded.
    const Image* imageFor(Texture2D& texture);
    // Starts a frame and drops the copies not drawn lately.
    void beginFrame();

private:
    RecentTextureCache<Image> _images;
};

} // namespace engine
