#include "engine/render/GlTextureCache.h"

#include "engine/render/PackedColor.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine {

namespace {

unsigned upload(const PixelView& view) {
    std::vector<uint32_t> premultiplied(static_cast<size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        const uint8_t* source = view.data + static_cast<size_t>(y) * view.pitch;
        uint32_t* target = premultiplied.data() + static_cast<size_t>(y) * view.width;
        for (int x = 0; x < view.width; ++x, source += 4)
            target[x] = PackedColor::premultiply({source[0], source[1], source[2], source[3]});
    }
    return GlTextureCache::newTexture(view.width, view.height, premultiplied.data());
}

} // namespace

unsigned GlTextureCache::newTexture(int width, int height, const uint32_t* texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, slot] : _slots)
        glDeleteTextures(1, &slot.entry.name);
}

const GlTextureCache::Entry* GlTextureCache::textureFor(Texture2D& texture) {
    if (auto found = _slots.find(&texture); found != _slots.end()) {
        found->second.lastUsed = _frame;
        return &found->second.entry;
    }
    const PixelView view = texture.getPixels();
    if (!view.data || view.width <= 0 || view.height <= 0)
        return nullptr;
    Slot& slot = _slots[&texture];
    slot.texture = RefPtr<Texture2D>(&texture);
    slot.entry = {upload(view), view.width, view.height};
    slot.lastUsed = _frame;
    return &slot.entry;
}

void GlTextureCache::beginFrame() {
    ++_frame;
    std::erase_if(_slots, [&](auto& item) {
        if (item.second.lastUsed + kFramesKept >= _frame)
            return false;
        glDeleteTextures(1, &item.second.entry.name);
        return true;
    });
}

} // namespace engine
