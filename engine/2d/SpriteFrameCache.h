#pragma once

#include "engine/2d/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Named sprite frames, mostly from atlas property lists: a "frames" dictionary whose entries
// give "frame", "offset", "rotated" and "sourceSize", and a "metadata" dictionary naming the
// texture ("textureFileName" or "realTextureFileName") relative to the list's folder.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas; false (and one stderr line) when the list or its
    // texture is missing. Loading the same list again does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null for an unknown name, reported on stderr once per name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Forgets every frame and every loaded list.
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool loadFrames(const std::string& plist, std::vector<std::string>& names);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _framesOfFile;
    std::unordered_set<std::string> _reported;
};

} // namespace engine
