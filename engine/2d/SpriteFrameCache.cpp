/*
 * Loads atlas property lists into one name-to-frame map and hands the frames out by name. Loading
 * reads the list, finds its texture next to it, then turns each entry into a frame, while a second
 * map remembers which names came from which list so that they can be removed together. The cache
 * is a single shared instance without locking.
 */
#include "engine/2d/SpriteFrameCache.h"

#include "engine/2d/TextureCache.h"
#include "engine/io/PlistReader.h"

#include <iostream>

namespace engine {

namespace {

// Keeps the slash, so the texture name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string textureNameOf(const ValueMap& atlas) {
    auto metadata = atlas.find("metadata");
    if (metadata == atlas.end())
        return {};
    const ValueMap& fields = metadata->second.asValueMap();
    // The order is the priority: the second key is read only when the first is absent or empty.
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        auto found = fields.find(key);
        if (found != fields.end() && !found->second.asString().empty())
            return found->second.asString();
    }
    return {};
}

const Value& field(const ValueMap& entry, const char* key) {
    // Static, so the reference returned for an absent key stays valid after the call.
    static const Value none;
    auto found = entry.find(key);
    return found == entry.end() ? none : found->second;
}

RefPtr<SpriteFrame> frameOf(Texture2D* texture, const ValueMap& entry) {
    const Rect rect = PlistReader::rectFromString(field(entry, "frame").asString());
    const Value& source = field(entry, "sourceSize");
    // Without a source size the picture counts as untrimmed, and its original size is that of the
    // rect.
    const Size originalSize = source.isNull() ? rect.size : PlistReader::sizeFromString(source.asString());
    return SpriteFrame::createWithTexture(texture, rect, field(entry, "rotated").asBool(),
                                          PlistReader::pointFromString(field(entry, "offset").asString()),
                                          originalSize);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist))
        return true;
    std::vector<std::string> names;
    if (!loadFrames(plist, names))
        return false;
    // Recorded only after a successful load, so a failed list can be tried again.
    _framesOfFile.emplace(plist, std::move(names));
    return true;
}

bool SpriteFrameCache::loadFrames(const std::string& plist, std::vector<std::string>& names) {
    const ValueMap atlas = PlistReader::readFile(plist);
    if (atlas.empty())
        return false; // the reader has said why
    const std::string textureName = textureNameOf(atlas);
    if (textureName.empty()) {
        std::cerr << "atlas without a texture name: " << plist << '\n';
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(folderOf(plist) + textureName);
    if (!texture)
        return false; // the texture cache has said why
    for (const auto& [name, entry] : field(atlas, "frames").asValueMap()) {
        // Not null here, because the texture was checked above and that is the factory's only
        // reason to return null.
        RefPtr<SpriteFrame> frame = frameOf(texture, entry.asValueMap());
        frame->setName(name);
        // A frame already registered under this name is replaced; sprites showing the old one keep
        // it alive through their own reference.
        _frames[name] = std::move(frame);
        names.push_back(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // A frame keeps the first name it was given, even when it is registered again under another
    // key.
    if (frame->getName().empty())
        frame->setName(name);
    _frames[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = _frames.find(name);
    if (found != _frames.end())
        return found->second.get();
    // The insert succeeds only the first time a name is seen, which limits the message to once.
    // The remove methods leave this set alone.
    if (_reported.insert(name).second)
        std::cerr << "missing sprite frame: " << name << '\n';
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto found = _framesOfFile.find(plist);
    if (found == _framesOfFile.end())
        return;
    // Names already removed one by one are simply not found, and erasing them does nothing.
    for (const std::string& name : found->second)
        _frames.erase(name);
    _framesOfFile.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _framesOfFile.clear();
}

} // namespace engine
