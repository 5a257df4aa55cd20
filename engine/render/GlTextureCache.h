#pragma once

#include "engine/2d/Texture2D.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

// The pictures drawn lately, in GL textures with premultiplied alpha, uploaded once. A texture
// not drawn for a while is deleted, so pictures made for texts that keep changing do not pile
// up. Needs the GL context current whenever it is called, and when it goes away.
class GlTextureCache {
public:
    struct Entry {
        unsigned name = 0; // the GL texture
        int width = 0;
        int height = 0;
    };

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // A new texture of premultiplied RGBA texels (left undefined when `texels` is null), filtered
    // linearly and clamped at its edges, as every texture of the GL renderer is.
    static unsigned newTexture(int width, int height, const uint32_t* texels);

    // Null when the picture cannot be decoded.
    const Entry* textureFor(Texture2D& texture);
    // Starts a frame and deletes the textures not drawn in the last kFramesKept frames.
    void beginFrame();

private:
    static constexpr uint64_t kFramesKept = 120;
    struct Slot {
        RefPtr<Texture2D> texture; // keeps the key's address from being reused
        Entry entry;
        uint64_t lastUsed = 0;
    };

    std::unordered_map<const Texture2D*, Slot> _slots;
    uint64_t _frame = 0;
};

} // namespace engine
