/*
 * Picks, for a piece of text, the first of two font files with a glyph for every character in it,
 * and hands out opened faces from a cache. open must come first, since it starts the font library
 * the other calls rely on. familyFor decodes the UTF-8 text and asks each family in turn; font
 * then supplies the face at the wanted size. Faces belong to the chooser until its destructor
 * closes them, so callers must not.
 */
#include "FontChooser.h"

#include <cstdio>
#include <utility>

namespace artgen {

namespace {

// Coverage does not depend on the size; any size opens the face.
constexpr int kProbeSize = 12;

std::string describe(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return code;
}

} // namespace

FontChooser::FontChooser(std::string latinPath, std::string cjkPath)
    : _latinPath(std::move(latinPath)), _cjkPath(std::move(cjkPath)) {}

FontChooser::~FontChooser() {
    // Faces must be closed while the library still runs, so this comes before TTF_Quit.
    for (auto& [key, opened] : _fonts)
        TTF_CloseFont(opened);
    if (_initialised)
        TTF_Quit();
}

bool FontChooser::open(std::string& error) {
    // The library counts its users, so each chooser takes and gives back its own.
    if (!_initialised && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    // Set before the fonts are tried, so that the destructor gives the library back even when a
    // font fails to open.
    _initialised = true;
    if (!font(Family::Latin, kProbeSize)) {
        error = "cannot open the font " + _latinPath;
        return false;
    }
    if (!font(Family::Cjk, kProbeSize)) {
        error = "cannot open the font " + _cjkPath;
        return false;
    }
    return true;
}

std::u32string FontChooser::codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits, and each following byte adds six. For E2 99
        // A0 the value goes 2, then 2 << 6 | 0x19 = 0x99, then 0x99 << 6 | 0x20 = 0x2660.
        char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            value = value << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(value);
        i += length;
    }
    return out;
}

bool FontChooser::provides(Family family, char32_t character) {
    TTF_Font* face = font(family, kProbeSize);
    return face && TTF_GlyphIsProvided32(face, character);
}

bool FontChooser::familyFor(const std::string& text, Family& family, std::string& error) {
    const std::u32string characters = codePoints(text);
    for (const Family candidate : {Family::Latin, Family::Cjk}) {
        // Stays true for text without characters, which therefore gets Latin.
        bool all = true;
        for (const char32_t character : characters)
            all = all && (character == U' ' || provides(candidate, character));
        if (all) {
            family = candidate;
            return true;
        }
    }
    for (const char32_t character : characters) {
        if (character != U' ' && !provides(Family::Latin, character) && !provides(Family::Cjk, character)) {
            error = "neither font has " + describe(character) + " of \"" + text + "\"";
            return false;
        }
    }
    error = "no one font has every character of \"" + text + "\"";
    return false;
}

TTF_Font* FontChooser::font(Family family, int size, int outlineWidth) {
    // The outline is set on the face itself, so each width needs a face of its own and a place in
    // the key.
    const auto key = std::make_tuple(family, size, outlineWidth);
    if (const auto found = _fonts.find(key); found != _fonts.end())
        return found->second;
    TTF_Font* opened = family == Family::Latin ? TTF_OpenFont(_latinPath.c_str(), size)
                                               : TTF_OpenFontIndex(_cjkPath.c_str(), size, cjkFace());
    if (!opened)
        return nullptr;
    TTF_SetFontOutline(opened, outlineWidth);
    _fonts.emplace(key, opened);
    return opened;
}

// A CJK collection holds one face per region; the Chinese screens want the Simplified one.
int FontChooser::cjkFace() {
    if (_cjkFace >= 0)
        return _cjkFace;
    // Face 0 stands when no name matches, and setting it here keeps later calls from searching
    // again.
    _cjkFace = 0;
    TTF_Font* probe = TTF_OpenFont(_cjkPath.c_str(), kProbeSize);
    const long faces = probe ? TTF_FontFaces(probe) : 0;
    if (probe)
        TTF_CloseFont(probe);
    for (long index = 0; index < faces; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(_cjkPath.c_str(), kProbeSize, index);
        const char* name = face ? TTF_FontFaceFamilyName(face) : nullptr;
        // The name belongs to the face, so it is searched before the face is closed.
        const bool simplified = name && std::string(name).find(" SC") != std::string::npos;
        if (face)
            TTF_CloseFont(face);
        if (simplified) {
            _cjkFace = static_cast<int>(index);
            break;
        }
    }
    return _cjkFace;
}

} // namespace artgen
