/*
 * Turns pictures into GL textures on first use: the cache of recent textures calls back with a
 * picture's pixels, which are premultiplied and uploaded, and hands the entries it drops to
 * deleteTexture so that their GL names are freed.
 */
#include "engine/render/GlTextureCache.h"

#include "engine/render/PremultipliedCache.h"

#include <GLES3/gl3.h>

namespace engine {

unsigned GlTextureCache::newTexture(int width, int height, const uint32_t* texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Stays bound on return, replacing whatever the active texture unit had bound.
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // No mipmaps are uploaded, and the default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GlTextureCache::~GlTextureCache() { _textures.forEachValue(&GlTextureCache::deleteTexture); }

const GlTextureCache::Entry* GlTextureCache::textureFor(Texture2D& texture) {
    return _textures.valueFor(texture, [](const PixelView& view) {
        const PremultipliedCache::Image image = PremultipliedCache::premultiplied(view);
        return Entry{newTexture(image.width, image.height, image.pixels.data()), image.width, image.height};
    });
}

void GlTextureCache::beginFrame() { _textures.beginFrame(&GlTextureCache::deleteTexture); }

void GlTextureCache::deleteTexture(const Entry& entry) { glDeleteTextures(1, &entry.name); }

} // namespace engine
