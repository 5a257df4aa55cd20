#include "engine/render/PremultipliedCache.h"

#include "engine/render/PackedColor.h"

#include <algorithm>

namespace engine {

namespace {

PremultipliedCache::Image premultiplied(const PixelView& view) {
    PremultipliedCache::Image image;
    image.width = view.width;
    image.height = view.height;
    image.pixels.resize(static_cast<size_t>(view.width) * view.height);
    uint8_t lowestAlpha = 255;
    for (int y = 0; y < view.height; ++y) {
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

} // namespace

const PremultipliedCache::Image* PremultipliedCache::imageFor(Texture2D& texture) {
    if (auto found = _entries.find(&texture); found != _entries.end()) {
        found->second.lastUsed = _frame;
        return &found->second.image;
    }
    const PixelView view = texture.getPixels();
    if (!view.data || view.width <= 0 || view.height <= 0)
        return nullptr;
    Entry& entry = _entries[&texture];
    entry.texture = RefPtr<Texture2D>(&texture);
    entry.image = premultiplied(view);
    entry.lastUsed = _frame;
    return &entry.image;
}

void PremultipliedCache::beginFrame() {
    ++_frame;
    std::erase_if(_entries, [&](const auto& item) { return item.second.lastUsed + kFramesKept < _frame; });
}

} // namespace engine
