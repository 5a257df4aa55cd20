#pragma once

#include "engine/2d/Texture2D.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Premultiplied copies of the pictures drawn lately, made once instead of for every texel of
// every frame. A copy that has not been drawn for a while is dropped, so pictures made for
// texts that keep changing do not pile up.
class PremultipliedCache {
public:
    struct Image {
        std::vector<uint32_t> pixels; // PackedColor words, rows top first
        int width = 0;
        int height = 0;
        bool opaque = false; // every texel has full alpha
    };

    // Null when the picture cannot be decoded.
    const Image* imageFor(Texture2D& texture);
    // Starts a frame and drops the copies not drawn in the last kFramesKept frames.
    void beginFrame();

private:
    static constexpr uint64_t kFramesKept = 120;
    struct Entry {
        RefPtr<Texture2D> texture; // keeps the key's address from being reused
        Image image;
        uint64_t lastUsed = 0;
    };

    std::unordered_map<const Texture2D*, Entry> _entries;
    uint64_t _frame = 0;
};

} // namespace engine
