#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Breaking text into lines, independent of any font: the caller measures.
class TextLayout {
public:
    using Measure = std::function<float(const std::string& utf8)>;

    // The code points of a UTF-8 text; a malformed byte stands for itself (as Latin-1).
    static std::vector<char32_t> decode(const std::string& utf8);
    static std::string encode(char32_t codePoint);
    // Characters of the Chinese, Japanese and Korean scripts, where a line may break anywhere.
    static bool isCjk(char32_t codePoint);

    // Lines at the explicit line breaks and, with a width above 0, wherever the next word would
    // go past it. Words break between characters only when they alone are too wide; CJK text
    // breaks between any two characters. Spaces at a wrap point are dropped.
    static std::vector<std::string> wrap(const std::string& text, float maxWidth, const Measure& measure);

private:
    static void wrapParagraph(const std::string& paragraph, float maxWidth, const Measure& measure,
                              std::vector<std::string>& lines);
};

} // namespace engine
