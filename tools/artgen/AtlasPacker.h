#pragma once

#include "ArtEntry.h"

#include <string>
#include <vector>

namespace artgen {

struct PackedFrame {
    const ArtEntry* entry = nullptr;
    int x = 0;
    int y = 0;
};

// Places atlas frames on shelves, tallest first, and writes the property list that names them.
class AtlasPacker {
public:
    static constexpr int kPadding = 2;

    // The texture is as large as the shelves need, never wider than `maxWidth`.
    static std::vector<PackedFrame> pack(const std::vector<ArtEntry>& frames, int maxWidth, int& width, int& height);
    // `textureFileName` is the texture's path relative to the property list's folder.
    static std::string plist(const std::vector<PackedFrame>& frames, const std::string& textureFileName, int width,
                             int height);
};

} // namespace artgen
