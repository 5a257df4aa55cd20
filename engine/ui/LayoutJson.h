#pragma once

#include "engine/io/Value.h"

#include <string>

namespace engine::ui {

// Reads JSON text into engine values: objects become maps, arrays vectors, whole numbers
// integers (those beyond 64 bits doubles). Nesting deeper than kMaxDepth is refused, so that
// a broken file cannot exhaust the stack of the readers after it.
class LayoutJson {
public:
    static constexpr size_t kMaxDepth = 128;

    // False with a one-line reason (with line and column) when the text is not valid JSON.
    static bool parse(const std::string& text, Value& out, std::string& error);
};

} // namespace engine::ui
