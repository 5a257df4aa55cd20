#pragma once

#include "engine/2d/FontFace.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// Font names to font files, and the opened fonts. "Arial" (and its common misspelling
// "Arail") and every unknown name use DejaVu Sans; "黑体" uses Noto Sans CJK. Text that the
// chosen font cannot show (Chinese in an "Arial" label) is measured and drawn with the CJK
// font, so layouts come out the same headless and in a window.
class FontLibrary {
public:
    static FontLibrary& getInstance();

    // The installed file for a font name, looked up in the usual font folders; empty when it
    // is not installed.
    std::string fileForName(const std::string& fontName) const;
    // The face that shows `text` at `size` points; null (after one stderr line per missing
    // file) when no font file can be opened.
    FontFace* faceFor(const std::string& fontName, float size, const std::string& text);

private:
    enum class Family { Latin, Cjk };
    FontLibrary() = default;
    static Family familyOf(const std::string& fontName);
    std::string fileOf(Family family) const;
    FontFace* open(Family family, int pointSize);
    int cjkFaceIndex(const std::string& file);

    std::map<std::pair<Family, int>, std::unique_ptr<FontFace>> _faces;
    std::set<Family> _reported;
    // The face of the CJK collection file that holds the simplified Chinese glyph forms.
    int _cjkFaceIndex = -1;
    bool _ready = false;
};

} // namespace engine
