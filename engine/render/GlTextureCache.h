#pragma once

#include "engine/render/RecentTextureCache.h"

#include <cstdint>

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
    // Starts a frame and deletes the textures not drawn lately.
    void beginFrame();

private:
    static void deleteTexture(const Entry& entry);

    RecentTextureCache<Entry> _textures;
};

} // namespace engine
