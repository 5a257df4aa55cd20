/*
 * Keeps the stack of clip masks for a picture drawn on the CPU. beginStencil() opens a clip with a
 * cleared mask, mark() collects coverage in it, beginContent() turns that coverage into visibility
 * combined with the enclosing clip, and end() closes it. Buffers move between _open and _spare, so
 * a mask taken from the spares can hold old pixels outside the area that was cleared.
 */
#include "engine/render/ClipMasks.h"

#include <algorithm>
#include <cstring>

namespace engine {

void ClipMasks::reset(int width, int height) {
    // Spares of the old size must go before the open masks are checked, since takeMask() hands out
    // a spare without looking at its length.
    if (width != _width || height != _height)
        _spare.clear();
    _width = width;
    _height = height;
    for (Clip& clip : _open) {
        if (clip.mask->size() == static_cast<size_t>(_width) * _height)
            _spare.push_back(std::move(clip.mask));
    }
    _open.clear();
}

PixelBounds ClipMasks::bounds() const {
    if (_open.empty())
        return {0, 0, _width, _height};
    const Clip& innermost = _open.back();
    return innermost.buildingStencil ? innermost.outer : innermost.shown;
}

void ClipMasks::beginStencil(bool inverted, float alphaThreshold) {
    Clip clip;
    // bounds() has to be read before the push, while the enclosing clip is still the innermost
    // one.
    clip.outer = bounds();
    clip.mask = takeMask();
    clip.inverted = inverted;
    clip.alphaThreshold = alphaThreshold;
    clearArea(*clip.mask, clip.outer);
    _open.push_back(std::move(clip));
}

void ClipMasks::beginContent() {
    if (!isBuildingStencil())
        return;
    Clip& clip = _open.back();
    clip.buildingStencil = false;
    // Outside the stencil an inverted clip shows what the enclosing clips show.
    clip.shown = clip.inverted ? clip.outer : clip.outer.intersect(clip.marked);
    // An enclosing clip still building its stencil holds raw coverage, not visibility, so it
    // cannot be combined.
    const Clip* enclosing = _open.size() > 1 ? &_open[_open.size() - 2] : nullptr;
    if (enclosing && enclosing->buildingStencil)
        enclosing = nullptr;
    resolve(clip, enclosing, clip.shown);
}

void ClipMasks::end() {
    if (_open.empty())
        return;
    _spare.push_back(std::move(_open.back().mask));
    _open.pop_back();
}

void ClipMasks::mark(int y, int x0, int x1) {
    // Nothing is checked here: a clip must be open and the span must lie inside bounds().
    Clip& clip = _open.back();
    uint8_t* row = clip.mask->data() + static_cast<size_t>(y) * _width;
    std::fill(row + x0, row + x1, uint8_t{1});
    clip.marked = clip.marked.unite({x0, y, x1, y + 1});
}

std::unique_ptr<ClipMasks::Mask> ClipMasks::takeMask() {
    if (_spare.empty())
        return std::make_unique<Mask>(static_cast<size_t>(_width) * _height);
    std::unique_ptr<Mask> mask = std::move(_spare.back());
    _spare.pop_back();
    return mask;
}

void ClipMasks::clearArea(Mask& mask, const PixelBounds& area) const {
    if (area.empty())
        return;
    for (int y = area.y0; y < area.y1; ++y) {
        std::memset(mask.data() + static_cast<size_t>(y) * _width + area.x0, 0, static_cast<size_t>(area.x1 - area.x0));
    }
}

void ClipMasks::resolve(Clip& clip, const Clip* enclosing, const PixelBounds& area) {
    if (area.empty())
        return;
    const uint8_t flip = clip.inverted ? 1 : 0;
    for (int y = area.y0; y < area.y1; ++y) {
        const size_t start = static_cast<size_t>(y) * _width;
        uint8_t* own = clip.mask->data() + start;
        const uint8_t* outer = enclosing ? enclosing->mask->data() + start : nullptr;
        for (int x = area.x0; x < area.x1; ++x) {
            // Stored coverage 1 becomes 0 in an inverted clip and 0 becomes 1. One enclosing mask
            // is enough, since it was combined with its own surroundings when its content began.
            const uint8_t shows = static_cast<uint8_t>((own[x] != 0) ^ flip);
            own[x] = outer ? static_cast<uint8_t>(shows & (outer[x] != 0)) : shows;
        }
    }
}

} // namespace engine
