/*
 * Turns each renderer call into a Call record appended to one list, drawing nothing. The drawing
 * calls store an axis-aligned world box instead of the shape itself, and the clip calls also keep
 * a stack with one flag per open clip. drawing() reads that stack to stamp every record, so
 * changing the stack before or after recording decides the depth a clip call carries.
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/2d/Texture2D.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

Rect boundsOf(const AffineTransform& world, const std::vector<Vec2>& points) {
    if (points.empty())
        return {};
    // Seeding from the first point keeps the origin out of the box: (5,5) and (7,9) under the
    // identity give origin (5,5), size (2,4).
    Vec2 low = world.apply(points.front());
    Vec2 high = low;
    for (const Vec2& p : points) {
        const Vec2 q = world.apply(p);
        low = {std::min(low.x, q.x), std::min(low.y, q.y)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y)};
    }
    return {low, {high.x - low.x, high.y - low.y}};
}

} // namespace

RecordingRenderer::Call RecordingRenderer::drawing(Call::Kind kind, const Rect& worldBox, const Color4B& color) const {
    Call call;
    call.kind = kind;
    call.worldBox = worldBox;
    call.color = color;
    // back() on an empty vector is undefined, so the emptiness test comes first.
    call.intoStencil = !_stencilPhase.empty() && _stencilPhase.back();
    call.clipDepth = static_cast<int>(_stencilPhase.size());
    return call;
}

void RecordingRenderer::fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) {
    _calls.push_back(drawing(Call::Kind::FillRect, world.applyToRect(local), color));
}

void RecordingRenderer::fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local,
                                    const Color4B& color) {
    _calls.push_back(drawing(Call::Kind::FillPolygon, boundsOf(world, local), color));
}

void RecordingRenderer::drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                                    const Rect& destination, const Color4B& tint, bool flipX, bool flipY) {
    Call call = drawing(Call::Kind::DrawTexture, world.applyToRect(destination), tint);
    call.texture = texture.getPath();
    call.textureObject = &texture;
    call.source = source;
    call.rotated = rotated;
    call.flipX = flipX;
    call.flipY = flipY;
    _calls.push_back(std::move(call));
}

void RecordingRenderer::beginClipStencil(bool inverted, float alphaThreshold) {
    Call call = drawing(Call::Kind::BeginClipStencil, {}, {});
    call.inverted = inverted;
    call.alphaThreshold = alphaThreshold;
    _calls.push_back(std::move(call));
    // Pushed after recording, so an outermost clip's begin has depth 0 while the calls inside it
    // have depth 1.
    _stencilPhase.push_back(true);
}

void RecordingRenderer::beginClipContent() {
    assert(!_stencilPhase.empty() && "content without a clip");
    if (!_stencilPhase.empty())
        _stencilPhase.back() = false;
    _calls.push_back(drawing(Call::Kind::BeginClipContent, {}, {}));
}

void RecordingRenderer::endClip() {
    assert(!_stencilPhase.empty() && "ending a clip that is not open");
    // Popped before recording, so the end carries the same depth as its begin. Where assertions
    // are compiled out, an unmatched end is still recorded and leaves the stack alone.
    if (!_stencilPhase.empty())
        _stencilPhase.pop_back();
    _calls.push_back(drawing(Call::Kind::EndClip, {}, {}));
}

// Clip markers are left out, and the result holds copies, so it outlasts clear().
std::vector<RecordingRenderer::Call> RecordingRenderer::visibleDraws() const {
    std::vector<Call> draws;
    for (const Call& call : _calls) {
        const bool isDrawing = call.kind == Call::Kind::FillRect || call.kind == Call::Kind::FillPolygon ||
                               call.kind == Call::Kind::DrawTexture;
        if (isDrawing && !call.intoStencil)
            draws.push_back(call);
    }
    return draws;
}

} // namespace engine
