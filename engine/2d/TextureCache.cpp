/*
 * Keeps one texture per requested name. addImage() tries the map first, then resolves the name,
 * loads the picture and stores it; the map's RefPtr keeps the texture alive while callers get a
 * raw pointer. Failures are not stored, so a later call tries again.
 */
#include "engine/2d/TextureCache.h"

#include "engine/io/FileUtils.h"

#include <iostream>

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* known = getTextureForKey(path))
        return known;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportOnce(path, "missing picture");
        return nullptr;
    }
    RefPtr<Texture2D> texture = Texture2D::createWithFile(fullPath);
    if (!texture) {
        reportOnce(path, "unreadable picture");
        return nullptr;
    }
    texture->setName(path);
    // Taken first, because the move below empties the RefPtr.
    Texture2D* raw = texture.get();
    _textures.emplace(path, std::move(texture));
    return raw;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = _textures.find(path);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) { _textures.erase(path); }

void TextureCache::removeAllTextures() { _textures.clear(); }

void TextureCache::reportOnce(const std::string& path, const char* problem) {
    // insert() yields false for a name already reported, even if the problem differs this time.
    if (!_reported.insert(path).second)
        return;
    std::cerr << problem << ": " << path << '\n';
}

} // namespace engine
