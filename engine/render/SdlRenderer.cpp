#include "engine/render/SdlRenderer.h"

// SdlRenderer
//   geometry     pixel maps, the spans of a transformed rectangle
//   canvas       size, frames, output
//   shapes       fillRect, fillPolygon
//   pictures     drawTexture
//   clipping

#include "engine/render/PictureGeometry.h"
#include "engine/render/RenderVisitor.h"
#include "engine/render/RowBlender.h"
#include "engine/render/TextureSampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rectangle in some space (a node's, a texture's) and the map from pixel centres into it.
struct MappedRect {
    AffineTransform fromPixels;
    Rect shape;
    PixelBounds area; // pixels worth looking at
    // Set when the rectangle stays upright on the picture: `area` is then exactly the pixels
    // it covers.
    bool upright = false;
};

namespace {

using PictureGeometry::isDrawable;
using PictureGeometry::isFinite;
using PictureGeometry::nodeToTexture;
using PictureGeometry::regionInTexture;

// ---- geometry ----

// Shapes far outside the picture are cut long before float-to-int conversion could overflow.
constexpr double kFarAway = 1 << 24;

// Floor and ceiling as integers within kFarAway, without the library calls that every picture
// of a frame would pay.
int floorToInt(double value) {
    const double held = std::clamp(value, -kFarAway, kFarAway);
    const int whole = static_cast<int>(held);
    return held < whole ? whole - 1 : whole;
}
int ceilToInt(double value) {
    const double held = std::clamp(value, -kFarAway, kFarAway);
    const int whole = static_cast<int>(held);
    return held > whole ? whole + 1 : whole;
}

// The pixels whose centres the rectangle `local` covers once mapped, as whole-pixel bounds.
PixelBounds pixelBox(const AffineTransform& pixelMap, const Rect& local) {
    const Rect box = pixelMap.applyToRect(local);
    return {floorToInt(box.getMinX()), floorToInt(box.getMinY()), ceilToInt(box.getMaxX()), ceilToInt(box.getMaxY())};
}

// Narrows the integers x in [from, to) to those with low <= start + x * step < high.
void narrow(double start, double step, double low, double high, double& from, double& to) {
    if (step == 0) {
        if (start < low || start >= high)
            to = from;
        return;
    }
    if (step > 0) {
        from = std::max(from, std::ceil((low - start) / step));
        to = std::min(to, std::ceil((high - start) / step));
        return;
    }
    from = std::max(from, std::floor((high - start) / step) + 1);
    to = std::min(to, std::floor((low - start) / step) + 1);
}

bool staysUpright(const AffineTransform& pixelMap) { return pixelMap.b == 0 && pixelMap.c == 0; }

// Edges are snapped to 1/256 pixel, as graphics hardware snaps vertices: two pieces that meet
// at one design point share one edge even when float rounding put them a hair apart, so no
// pixel centre on that edge can fall between them (or on both).
int firstCentreFrom(double edge) {
    // Anything beyond twice kFarAway gives the same clamped result, and keeps the rounding below
    // within 64-bit integers.
    const double steps = std::clamp(edge, -2 * kFarAway, 2 * kFarAway) * 256;
    // std::round (half away from zero), without the library call.
    const double whole = static_cast<double>(static_cast<int64_t>(steps));
    const double rest = steps - whole;
    const double snapped = rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
    return ceilToInt(snapped / 256 - 0.5);
}

// The pixels whose centres an upright rectangle covers, found once instead of row by row.
PixelBounds uprightCover(const AffineTransform& pixelMap, const Rect& local) {
    double x0 = static_cast<double>(pixelMap.a) * local.getMinX() + pixelMap.tx;
    double x1 = static_cast<double>(pixelMap.a) * local.getMaxX() + pixelMap.tx;
    double y0 = static_cast<double>(pixelMap.d) * local.getMinY() + pixelMap.ty;
    double y1 = static_cast<double>(pixelMap.d) * local.getMaxY() + pixelMap.ty;
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    return {firstCentreFrom(x0), firstCentreFrom(y0), firstCentreFrom(x1), firstCentreFrom(y1)};
}

// `fromPixels` maps pixels into the space of `shape`; `pixelMap` maps `local`, the same
// rectangle in node space, onto the picture.
MappedRect mapRect(const AffineTransform& fromPixels, const Rect& shape, const AffineTransform& pixelMap,
                   const Rect& local, const PixelBounds& drawable) {
    if (staysUpright(pixelMap))
        return {fromPixels, shape, uprightCover(pixelMap, local).intersect(drawable), true};
    return {fromPixels, shape, pixelBox(pixelMap, local).intersect(drawable), false};
}

// Calls onSpan(y, x0, x1) for every row's run of pixels whose centres fall in the shape; the
// runs are convex, so one per row.
template <class OnSpan>
void forEachSpan(const MappedRect& rect, OnSpan&& onSpan) {
    if (rect.upright) {
        if (rect.area.empty())
            return;
        for (int y = rect.area.y0; y < rect.area.y1; ++y)
            onSpan(y, rect.area.x0, rect.area.x1);
        return;
    }
    const AffineTransform& m = rect.fromPixels;
    for (int y = rect.area.y0; y < rect.area.y1; ++y) {
        const Vec2 start = m.apply({0.5f, static_cast<float>(y) + 0.5f});
        double from = rect.area.x0;
        double to = rect.area.x1;
        narrow(start.x, m.a, rect.shape.getMinX(), rect.shape.getMaxX(), from, to);
        narrow(start.y, m.b, rect.shape.getMinY(), rect.shape.getMaxY(), from, to);
        if (from < to)
            onSpan(y, static_cast<int>(from), static_cast<int>(to));
    }
}

PixelBounds texelsOf(const Rect& region, const PremultipliedCache::Image& pixels) {
    return PixelBounds{floorToInt(region.getMinX()), floorToInt(region.getMinY()), ceilToInt(region.getMaxX()),
                       ceilToInt(region.getMaxY())}
        .intersect({0, 0, pixels.width, pixels.height});
}

// Texel positions as 16.16 fixed point; anything this far out is clamped to the region anyway.
int64_t toFixed(double texels) {
    constexpr double kLimit = 1e12;
    const double fixed = std::clamp(texels, -kLimit, kLimit) * TextureSampler::kOne;
    // Half away from zero, as llround, without the library call every row would pay.
    return fixed >= 0 ? static_cast<int64_t>(fixed + 0.5) : -static_cast<int64_t>(0.5 - fixed);
}

// Where a row of pixels reads the texture: the position under pixel x is start + x * step.
struct TexelWalk {
    int64_t u, v, du, dv;

    TexelWalk(const AffineTransform& fromPixels, int y) {
        const Vec2 start = fromPixels.apply({0.5f, static_cast<float>(y) + 0.5f});
        u = toFixed(start.x);
        v = toFixed(start.y);
        du = toFixed(fromPixels.a);
        dv = toFixed(fromPixels.b);
    }
    int64_t uAt(int x) const { return u + du * x; }
    int64_t vAt(int x) const { return v + dv * x; }
};

// Pictures drawn at their own size on whole pixels (most of a screen) read one texel per
// pixel; blending four would only cost time.
// Texel offsets this close to whole count as whole.
constexpr float kShift = 1e-3f;

bool readsWholeTexels(const AffineTransform& fromPixels) {
    constexpr float kSlack = 1e-5f;
    const auto whole = [&](float v) { return std::fabs(v - std::round(v)) < kShift; };
    return std::fabs(fromPixels.a - 1) < kSlack && std::fabs(fromPixels.d - 1) < kSlack &&
           std::fabs(fromPixels.b) < kSlack && std::fabs(fromPixels.c) < kSlack && whole(fromPixels.tx) &&
           whole(fromPixels.ty);
}

// Calls onSpan(y, x0, x1) for the runs of pixels whose centres lie inside the polygon (pixel
// space) by the even-odd rule, the same rule hit tests use, so concave outlines work too.
template <class OnSpan>
void forEachPolygonSpan(const std::vector<Vec2>& points, const PixelBounds& area, OnSpan&& onSpan) {
    float top = INFINITY;
    float bottom = -INFINITY;
    for (const Vec2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(area.y0, floorToInt(top));
    const int y1 = std::min(area.y1, ceilToInt(bottom));
    std::vector<float> crossings;
    for (int y = y0; y < y1; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2& a = points[i];
            const Vec2& b = points[j];
            if ((a.y > centre) != (b.y > centre))
                crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int x0 = std::max(area.x0, ceilToInt(crossings[k] - 0.5));
            const int x1 = std::min(area.x1, ceilToInt(crossings[k + 1] - 0.5));
            if (x0 < x1)
                onSpan(y, x0, x1);
        }
    }
}

template <class OnTexel>
void forEachTexel(const MappedRect& rect, const TextureSampler& sampler, OnTexel&& onTexel) {
    if (readsWholeTexels(rect.fromPixels)) {
        const int dx = static_cast<int>(std::lround(rect.fromPixels.tx));
        const int dy = static_cast<int>(std::lround(rect.fromPixels.ty));
        forEachSpan(rect, [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                onTexel(x, y, sampler.texel(x + dx, y + dy));
        });
        return;
    }
    forEachSpan(rect, [&](int y, int x0, int x1) {
        const TexelWalk walk(rect.fromPixels, y);
        for (int x = x0; x < x1; ++x)
            onTexel(x, y, sampler.bilinear(walk.uAt(x), walk.vAt(x)));
    });
}

// Rounds n / d (d > 0) up, for either sign of n.
int64_t divideUp(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }

// A picture on whole pixels: a row of texels per row of pixels. Pixels beyond the region's
// edges repeat its edge texels, one at a time; the rows with none go as one block.
void copyRows(PixelCanvas& canvas, const MappedRect& rect, const TextureSampler& sampler) {
    const int dx = static_cast<int>(std::lround(rect.fromPixels.tx));
    const int dy = static_cast<int>(std::lround(rect.fromPixels.ty));
    const PixelBounds& texels = sampler.region();
    const RowBlender blender(sampler.tint());
    const int x0 = rect.area.x0;
    const int x1 = rect.area.x1;
    const int inside0 = std::clamp(texels.x0 - dx, x0, x1);
    const int inside1 = std::clamp(texels.x1 - dx, inside0, x1);
    const auto copyRow = [&](int y) {
        for (int x = x0; x < inside0; ++x)
            canvas.blend(x, y, sampler.texel(x + dx, y + dy));
        const uint32_t* source = sampler.row(std::clamp(y + dy, texels.y0, texels.y1 - 1));
        blender.copy(source + inside0 + dx, canvas.row(y) + inside0, inside1 - inside0);
        for (int x = inside1; x < x1; ++x)
            canvas.blend(x, y, sampler.texel(x + dx, y + dy));
    };
    const int y0 = rect.area.y0;
    const int y1 = rect.area.y1;
    const int block0 = inside0 == x0 && inside1 == x1 ? std::clamp(texels.y0 - dy, y0, y1) : y1;
    const int block1 = std::clamp(texels.y1 - dy, block0, y1);
    for (int y = y0; y < block0; ++y)
        copyRow(y);
    if (block0 < block1) {
        blender.copyRows(sampler.row(block0 + dy) + x0 + dx, sampler.pitch(), canvas.row(block0) + x0, canvas.width(),
                         x1 - x0, block1 - block0);
    }
    for (int y = block1; y < y1; ++y)
        copyRow(y);
}

// A fixed-point texel position within kShift of a texel centre is moved onto it, as
// readsWholeTexels does for both axes at once: a picture on whole pixels along one axis then
// mixes texels along the other only.
int64_t onNearCentre(int64_t position) {
    constexpr int64_t kOne = TextureSampler::kOne;
    constexpr auto kNear = static_cast<int64_t>(kShift * kOne);
    const int64_t offset = position - kOne / 2;
    const int64_t whole = ((offset + kOne / 2) >> 16) * kOne;
    return std::abs(offset - whole) < kNear ? whole + kOne / 2 : position;
}

// A picture at its own size between whole pixels: every pixel of a row mixes the same two
// rows with the same weights, except beyond the region's edges, where the edge column
// repeats. Where the columns fall is the same in every row, so it is found once. The mixed
// pixels are those whose texels all lie in the region: a texel and the one after it, or only
// the texel when the weight across is 0.
RowBlender::Columns columnsOf(const MappedRect& rect, const PixelBounds& texels) {
    constexpr int64_t kOne = TextureSampler::kOne;
    const int64_t start = onNearCentre(TexelWalk(rect.fromPixels, rect.area.y0).u) - kOne / 2;
    // Every pixel is a whole number of texels from the first, so all share the weight.
    const auto across = static_cast<uint32_t>((start >> 8) & 0xff);
    const int x0 = rect.area.x0;
    const int x1 = rect.area.x1;
    const int lastLeft = across == 0 ? texels.x1 : texels.x1 - 1;
    const auto inside0 = static_cast<int>(std::clamp<int64_t>(divideUp(texels.x0 * kOne - start, kOne), x0, x1));
    const auto inside1 = static_cast<int>(std::clamp<int64_t>(divideUp(lastLeft * kOne - start, kOne), inside0, x1));
    RowBlender::Columns columns;
    columns.before = inside0 - x0;
    columns.count = inside1 - inside0;
    columns.after = x1 - inside1;
    columns.left = texels.x0;
    columns.first = static_cast<int>((start + inside0 * kOne) >> 16);
    columns.right = texels.x1 - 1;
    columns.across = across;
    return columns;
}

// The two rows of texels that row y of the picture mixes, and with which weight.
TextureSampler::Axis rowsUnder(const MappedRect& rect, int y, const PixelBounds& texels) {
    const int64_t v = onNearCentre(toFixed(rect.fromPixels.apply({0.5f, static_cast<float>(y) + 0.5f}).y));
    return TextureSampler::axis(v, texels.y0, texels.y1);
}

// Whether the row `rows` below the one that reads `first` reads the texel rows just as far
// below, with the same weight: the blender then takes them in one go.
bool continues(const TextureSampler::Axis& first, const TextureSampler::Axis& next, int rows) {
    return next.first == first.first + rows && next.second == first.second + rows && next.weight == first.weight;
}

// Row by row as rowsUnder finds them, handing the blender each run of rows that step one texel
// row at a time with one weight (all but the edge rows of most pictures), so that it sets up
// its lanes once a run rather than once a row.
void mixRows(PixelCanvas& canvas, const MappedRect& rect, const TextureSampler& sampler) {
    const RowBlender blender(sampler.tint());
    const RowBlender::Columns columns = columnsOf(rect, sampler.region());
    const PixelBounds& texels = sampler.region();
    int y = rect.area.y0;
    TextureSampler::Axis down = rowsUnder(rect, y, texels);
    while (y < rect.area.y1) {
        int rows = 1;
        TextureSampler::Axis next = down;
        for (; y + rows < rect.area.y1; ++rows) {
            next = rowsUnder(rect, y + rows, texels);
            if (!continues(down, next, rows))
                break;
        }
        blender.mixColumnRows(sampler.row(down.first), sampler.row(down.second), sampler.pitch(), columns, down.weight,
                              canvas.row(y) + rect.area.x0, canvas.width(), rows);
        y += rows;
        down = next;
    }
}

// One texel a pixel along every row, each row starting at the same column, exactly as the walk
// steps it.
bool stepsOneTexelAPixel(const AffineTransform& fromPixels) {
    return toFixed(fromPixels.a) == TextureSampler::kOne && toFixed(fromPixels.b) == 0 && fromPixels.c == 0;
}

// Pictures upright at their own size go a row at a time; false for any other picture.
bool paintRows(PixelCanvas& canvas, const MappedRect& rect, const TextureSampler& sampler) {
    if (!rect.upright || rect.area.empty())
        return false;
    if (readsWholeTexels(rect.fromPixels)) {
        copyRows(canvas, rect, sampler);
        return true;
    }
    if (!stepsOneTexelAPixel(rect.fromPixels))
        return false;
    mixRows(canvas, rect, sampler);
    return true;
}

void paintTexels(PixelCanvas& canvas, ClipMasks& clips, const MappedRect& rect, const TextureSampler& sampler) {
    if (!clips.isClipping() && paintRows(canvas, rect, sampler))
        return;
    if (!clips.isClipping()) {
        forEachTexel(rect, sampler, [&](int x, int y, uint32_t color) { canvas.blend(x, y, color); });
        return;
    }
    forEachTexel(rect, sampler, [&](int x, int y, uint32_t color) {
        if (clips.row(y)[x])
            canvas.blend(x, y, color);
    });
}

void markTexels(ClipMasks& clips, const MappedRect& rect, const TextureSampler& sampler) {
    const float threshold = clips.alphaThreshold();
    if (threshold >= 1) {
        forEachSpan(rect, [&](int y, int x0, int x1) { clips.mark(y, x0, x1); });
        return;
    }
    forEachTexel(rect, sampler, [&](int x, int y, uint32_t color) {
        if (static_cast<float>(PackedColor::alpha(color)) / 255.0f > threshold)
            clips.mark(y, x, x + 1);
    });
}

} // namespace

// ---- canvas ----

void SdlRenderer::setCanvas(int pixelsWide, int pixelsHigh, float viewScale) {
    if (pixelsWide != _canvas.width() || pixelsHigh != _canvas.height())
        _canvas.resize(pixelsWide, pixelsHigh);
    _viewScale = viewScale;
    _clips.reset(_canvas.width(), _canvas.height());
    _clearOutsideDrawn = false;
}

void SdlRenderer::renderScene(Node& root) {
    _clearPending = true;
    _clips.reset(_canvas.width(), _canvas.height());
    _pictures.beginFrame();
    RenderVisitor(*this).visit(root);
    clearUnlessHiddenBy(nullptr, false);
}

void SdlRenderer::clearUnlessHiddenBy(const MappedRect* rect, bool opaque) {
    if (!_clearPending)
        return;
    _clearPending = false;
    const PixelBounds all{0, 0, _canvas.width(), _canvas.height()};
    const bool hidden = rect && opaque && rect->upright && !_clips.isClipping() && rect->area.x0 == all.x0 &&
                        rect->area.y0 == all.y0 && rect->area.x1 == all.x1 && rect->area.y1 == all.y1;
    if (!hidden)
        clearPicture();
}

void SdlRenderer::clearPicture() {
    const bool sameColour =
        _clearedWith.r == _clearColor.r && _clearedWith.g == _clearColor.g && _clearedWith.b == _clearColor.b;
    if (_clearOutsideDrawn && sameColour) {
        _canvas.clear(_clearColor, _drawn);
    } else {
        _canvas.clear(_clearColor);
    }
    _drawn = {};
    _clearedWith = _clearColor;
    _clearOutsideDrawn = true;
}

void SdlRenderer::noteDrawn(const PixelBounds& area) { _drawn = _drawn.unite(area); }

AffineTransform SdlRenderer::toPixels(const AffineTransform& world) const {
    const AffineTransform view{_viewScale, 0, 0, -_viewScale, 0, static_cast<float>(_canvas.height())};
    return view.concat(world);
}

bool SdlRenderer::showsSolid(uint8_t alpha) const {
    if (!_clips.isBuildingStencil())
        return alpha > 0;
    const float threshold = _clips.alphaThreshold();
    return threshold >= 1 || static_cast<float>(alpha) / 255.0f > threshold;
}

void SdlRenderer::fillSpan(int y, int x0, int x1, uint32_t premultiplied) {
    if (_clips.isBuildingStencil()) {
        _clips.mark(y, x0, x1);
        return;
    }
    if (!_clips.isClipping()) {
        for (int x = x0; x < x1; ++x)
            _canvas.blend(x, y, premultiplied);
        return;
    }
    const uint8_t* shown = _clips.row(y);
    for (int x = x0; x < x1; ++x) {
        if (shown[x])
            _canvas.blend(x, y, premultiplied);
    }
}

// ---- shapes ----

void SdlRenderer::fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) {
    const AffineTransform pixelMap = toPixels(world);
    if (!isDrawable(pixelMap) || !isDrawable(local) || !showsSolid(color.a))
        return;
    const MappedRect rect = mapRect(pixelMap.inverse(), local, pixelMap, local, _clips.bounds());
    clearUnlessHiddenBy(&rect, color.a == 255);
    if (!_clips.isBuildingStencil())
        noteDrawn(rect.area);
    const uint32_t premultiplied = PackedColor::premultiply(color);
    forEachSpan(rect, [&](int y, int x0, int x1) { fillSpan(y, x0, x1, premultiplied); });
}

void SdlRenderer::fillPolygon(const AffineTransform& world, const std::vector<Vec2>& local, const Color4B& color) {
    const AffineTransform pixelMap = toPixels(world);
    if (local.size() < 3 || !isDrawable(pixelMap) || !showsSolid(color.a))
        return;
    std::vector<Vec2> points;
    points.reserve(local.size());
    for (const Vec2& p : local) {
        const Vec2 q = pixelMap.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return;
        points.push_back(q);
    }
    clearUnlessHiddenBy(nullptr, false);
    const uint32_t premultiplied = PackedColor::premultiply(color);
    const bool onPicture = !_clips.isBuildingStencil();
    forEachPolygonSpan(points, _clips.bounds(), [&](int y, int x0, int x1) {
        if (onPicture)
            noteDrawn({x0, y, x1, y + 1});
        fillSpan(y, x0, x1, premultiplied);
    });
}

// ---- pictures ----

void SdlRenderer::drawTexture(Texture2D& texture, const Rect& source, bool rotated, const AffineTransform& world,
                              const Rect& destination, const Color4B& tint, bool flipX, bool flipY) {
    const bool stencil = _clips.isBuildingStencil();
    if (!stencil && tint.a == 0)
        return;
    const AffineTransform pixelMap = toPixels(world);
    if (!isDrawable(pixelMap) || !isDrawable(source) || !isDrawable(destination))
        return;
    const PremultipliedCache::Image* pixels = _pictures.imageFor(texture);
    if (!pixels)
        return;
    const Rect region = regionInTexture(source, rotated);
    const PixelBounds texels = texelsOf(region, *pixels);
    if (texels.empty())
        return;

    const AffineTransform toTexture =
        nodeToTexture(destination, source, rotated, flipX, flipY).concat(pixelMap.inverse());
    if (!isFinite(toTexture))
        return;
    const MappedRect rect = mapRect(toTexture, region, pixelMap, destination, _clips.bounds());
    const TextureSampler sampler(*pixels, texels, tint);
    clearUnlessHiddenBy(&rect, pixels->opaque && tint.a == 255);
    if (stencil) {
        markTexels(_clips, rect, sampler);
        return;
    }
    noteDrawn(rect.area);
    paintTexels(_canvas, _clips, rect, sampler);
}

// ---- clipping ----

void SdlRenderer::beginClipStencil(bool inverted, float alphaThreshold) {
    clearUnlessHiddenBy(nullptr, false);
    _clips.beginStencil(inverted, alphaThreshold);
}

void SdlRenderer::beginClipContent() { _clips.beginContent(); }

void SdlRenderer::endClip() { _clips.end(); }

} // namespace engine
