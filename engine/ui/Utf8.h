#pragma once

#include <cstddef>
#include <string>

namespace engine::ui {

// Counting and cutting UTF-8 text by characters. A character is a start byte and the
// continuation bytes (10xxxxxx) after it, so a cut never splits one.
class Utf8 {
public:
    static size_t length(const std::string& text);
    // The first `count` characters.
    static std::string prefix(const std::string& text, size_t count);
    // Removes the last character; nothing happens to the empty text.
    static void popBack(std::string& text);
};

} // namespace engine::ui
