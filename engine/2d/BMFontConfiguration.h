#pragma once

#include "engine/2d/Texture2D.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap font in the AngelCode text format: the line height, the page pictures (relative to
// the .fnt file's folder) and, per character, its cell in a page and how it is placed.
class BMFontConfiguration {
public:
    struct CharDef {
        Rect rect; // in its page, origin top-left
        float xOffset = 0;
        float yOffset = 0; // from the top of the line down
        float xAdvance = 0;
        int page = 0;
    };

    // Parsed once per file and shared; null (after one stderr line) when the file is missing,
    // declares no line height, or one of its pages is missing.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    // The same for a text already in memory; pages are looked up below `folder`.
    static std::shared_ptr<const BMFontConfiguration> parse(const std::string& text, const std::string& folder,
                                                            const std::string& sourceName);

    float getLineHeight() const { return _lineHeight; }
    const CharDef* find(char32_t character) const;
    float kerning(char32_t first, char32_t second) const;
    Texture2D* page(int index) const;

private:
    BMFontConfiguration() = default;
    void readLine(const std::string& line, const std::string& folder);

    float _lineHeight = 0;
    std::unordered_map<char32_t, CharDef> _chars;
    std::unordered_map<uint64_t, float> _kerning;
    std::unordered_map<int, std::string> _pageFiles;
    std::vector<RefPtr<Texture2D>> _pages;
};

} // namespace engine
