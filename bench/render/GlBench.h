#pragma once

#include "engine/render/EglSurfacelessContext.h"
#include "engine/render/GlRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

// Hands `frames` a GL renderer on a surfaceless context, or skips the benchmark, saying why,
// where no GL context can be made.
template <class Frames>
void withGlRenderer(benchmark::State& state, Frames&& frames) {
    std::string error;
    const auto context = engine::EglSurfacelessContext::create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::GlRenderer renderer;
    frames(renderer);
}
