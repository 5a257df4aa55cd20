#pragma once

#include "engine/2d/Texture2D.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// Every picture loaded by name, once. Names are resolved through FileUtils; the cache holds
// each texture until it is removed.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture for a picture file; null when the file is missing or unreadable, which is
    // reported on stderr once per name.
    Texture2D* addImage(const std::string& path);
    // A texture already loaded under that name, without touching the file system.
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();

private:
    TextureCache() = default;
    void reportOnce(const std::string& path, const char* problem);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _reported;
};

} // namespace engine
