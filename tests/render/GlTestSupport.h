#pragma once

#include "engine/render/EglSurfacelessContext.h"
#include "engine/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace render_test {

// One OpenGL ES context, without a window, for every test of a program that draws on the GPU
// path; Mesa provides it on any machine that the set-up script has prepared.
class GlEnvironment {
public:
    // Current on the calling thread; null when none can be made, and error() says why.
    static engine::EglSurfacelessContext* context() {
        engine::EglSurfacelessContext* context = get()._context.get();
        if (context)
            context->makeCurrent();
        return context;
    }
    static const std::string& error() { return get()._error; }

private:
    GlEnvironment() { _context = engine::EglSurfacelessContext::create(_error); }
    static GlEnvironment& get() {
        static GlEnvironment environment;
        return environment;
    }

    std::unique_ptr<engine::EglSurfacelessContext> _context;
    std::string _error;
};

// The two renderers round differently (the GPU's texture filtering keeps fewer bits of its
// weights than ours, and its blending rounds where ours truncates), so a channel may differ by
// a few steps; a pixel centre that lies within rounding of a shape's edge may fall on either
// side of it, so a few edge pixels may differ by more.
struct PictureDifference {
    static constexpr int kChannelTolerance = 4;
    // Of every 2,000 pixels, one may differ by more.
    static constexpr int kEdgePixelsPer = 2000;

    int worst = 0;
    int beyondTolerance = 0;
    int pixels = 0;
    std::string firstBeyond;

    static PictureDifference between(const engine::FrameRenderer& a, const engine::FrameRenderer& b) {
        PictureDifference difference;
        for (int y = 0; y < a.getPixelsHigh(); ++y) {
            for (int x = 0; x < a.getPixelsWide(); ++x)
                difference.add(x, y, a.pixelAt(x, y), b.pixelAt(x, y));
        }
        return difference;
    }

    bool withinTolerance() const { return beyondTolerance * kEdgePixelsPer <= pixels; }

private:
    void add(int x, int y, const engine::Color4B& a, const engine::Color4B& b) {
        ++pixels;
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        if (d <= kChannelTolerance)
            return;
        if (beyondTolerance++ == 0) {
            std::ostringstream out;
            out << "(" << x << ", " << y << "): rgb(" << int(a.r) << ", " << int(a.g) << ", " << int(a.b)
                << ") against rgb(" << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ")";
            firstBeyond = out.str();
        }
    }
};

inline std::ostream& operator<<(std::ostream& out, const PictureDifference& d) {
    return out << d.beyondTolerance << " of " << d.pixels << " pixels differ by more than "
               << PictureDifference::kChannelTolerance << ", the worst by " << d.worst << "; first at "
               << d.firstBeyond;
}

} // namespace render_test
