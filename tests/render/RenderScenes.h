#pragma once

// The render test scenes: small scenes that each show one thing a renderer must get right,
// with the colours expected at a few design points. Every renderer draws them.

#include "engine/base/Scene.h"
#include "engine/base/Types.h"

#include <functional>
#include <ostream>
#include <vector>

namespace render_test {

struct Probe {
    engine::Vec2 design;
    engine::Color4B expected;
};

struct DrawCase {
    const char* name;
    std::function<void(engine::Scene&)> build;
    std::vector<Probe> probes;
};

inline void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

const std::vector<DrawCase>& drawCases();

} // namespace render_test
