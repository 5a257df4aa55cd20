/*
 * Counts newline characters, so "a\nb" gives 1 and empty text 0.
 */
#pragma once

#include <algorithm>
#include <string>

namespace test_support {

inline int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace test_support
