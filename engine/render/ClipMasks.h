#pragma once

#include "engine/render/PixelBounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The open clips of a picture, innermost last. Each clip owns a mask of one byte a pixel:
// while its stencil is drawn the mask collects the covered pixels; once its content begins,
// the mask is turned into "this pixel shows", already combined with the clips around it, so
// drawing only ever reads the innermost mask. Only the pixels inside `bounds()` are kept up
// to date, which keeps small clips cheap on a large picture.
class ClipMasks {
public:
    // Drops every clip; the picture is `width` x `height`.
    void reset(int width, int height);

    void beginStencil(bool inverted, float alphaThreshold);
    // Calls out of order (content or end without a clip) are ignored.
    void beginContent();
    void end();

    bool isClipping() const { return !_open.empty(); }
    bool isBuildingStencil() const { return !_open.empty() && _open.back().buildingStencil; }
    float alphaThreshold() const { return _open.empty() ? 1.0f : _open.back().alphaThreshold; }
    // Where drawing can land now: the whole picture, or what the open clips let through.
    PixelBounds bounds() const;

    // While building a stencil: adds [x0, x1) of row y (inside bounds()) to it.
    void mark(int y, int x0, int x1);
    // During content: the innermost clip's row y, non-zero where drawing shows.
    const uint8_t* row(int y) const { return _open.back().mask->data() + static_cast<size_t>(y) * _width; }

private:
    using Mask = std::vector<uint8_t>;
    struct Clip {
        std::unique_ptr<Mask> mask;
        bool inverted = false;
        float alphaThreshold = 1;
        bool buildingStencil = true;
        PixelBounds outer;  // where the enclosing clips let drawing through
        PixelBounds marked; // stencil pixels set so far
        PixelBounds shown;  // once content begins: where this clip can show anything
    };

    std::unique_ptr<Mask> takeMask();
    void clearArea(Mask& mask, const PixelBounds& area) const;
    // Turns the collected stencil into the shown pixels within `area`.
    void resolve(Clip& clip, const Clip* enclosing, const PixelBounds& area);

    int _width = 0;
    int _height = 0;
    std::vector<Clip> _open;
    // Masks of ended clips, kept so that every frame does not allocate them again.
    std::vector<std::unique_ptr<Mask>> _spare;
};

} // namespace engine
