#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace artgen {

// The two faces the art is lettered with: a Latin one, and the Simplified Chinese face of a
// CJK collection for text the Latin one cannot draw.
class FontChooser {
public:
    enum class Family { Latin, Cjk };

    FontChooser(std::string latinPath, std::string cjkPath);
    ~FontChooser();
    FontChooser(const FontChooser&) = delete;
    FontChooser& operator=(const FontChooser&) = delete;

    // False, with the font that failed in `error`, when either cannot be opened.
    bool open(std::string& error);
    // The family that has every character of `text`: Latin when it can, else CJK. False with
    // the first character that neither has in `error`.
    bool familyFor(const std::string& text, Family& family, std::string& error);
    // Opened on first use and kept; null when the file cannot be opened at that size.
    TTF_Font* font(Family family, int size, int outlineWidth = 0);

    static std::u32string codePoints(const std::string& utf8);

private:
    bool provides(Family family, char32_t character);
    int cjkFace();

    std::string _latinPath;
    std::string _cjkPath;
    int _cjkFace = -1;
    bool _initialised = false;
    std::map<std::tuple<Family, int, int>, TTF_Font*> _fonts;
};

} // namespace artgen
