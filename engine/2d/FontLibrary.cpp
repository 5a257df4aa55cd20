/*
 * Turns a font name, a size and a text into an opened face that labels measure and draw with. The
 * name picks a family, the family picks the first installed file of its list, and the opened face
 * is kept in a map under family and whole point size. Text with even one character the Latin face
 * lacks goes over to the CJK face as a whole. The font engine is started by the first open() that
 * finds no kept face.
 */
#include "engine/2d/FontLibrary.h"

#include "engine/2d/FontFaceImpl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

namespace engine {

namespace {

// Folders where distributions install these fonts, Debian's first.
constexpr const char* kLatinFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
};
constexpr const char* kCjkFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc",
};

template <size_t N>
std::string firstExisting(const char* const (&candidates)[N]) {
    // With an error code the check counts an unreadable path as no file instead of throwing, and
    // the next candidate is tried.
    std::error_code error;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return {};
}

} // namespace

FontLibrary& FontLibrary::getInstance() {
    // Never destroyed: fonts stay open until the process ends.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::Family FontLibrary::familyOf(const std::string& fontName) {
    // The one place font names are known; any other name gets the Latin font.
    static const std::pair<const char*, Family> kNames[] = {
        {"Arial", Family::Latin},
        {"Arail", Family::Latin},
        {"黑体", Family::Cjk},
    };
    for (const auto& [name, family] : kNames) {
        if (fontName == name)
            return family;
    }
    return Family::Latin;
}

std::string FontLibrary::fileOf(Family family) const {
    return family == Family::Cjk ? firstExisting(kCjkFiles) : firstExisting(kLatinFiles);
}

std::string FontLibrary::fileForName(const std::string& fontName) const { return fileOf(familyOf(fontName)); }

FontFace* FontLibrary::faceFor(const std::string& fontName, float size, const std::string& text) {
    // Faces are keyed by whole points, so 17.6 and 18.2 share the face for 18, and 0.3 is raised
    // to 1.
    const int pointSize = std::max(1, static_cast<int>(std::lround(size)));
    const Family family = familyOf(fontName);
    FontFace* face = open(family, pointSize);
    if (family == Family::Cjk || (face && face->hasGlyphsFor(text)))
        return face;
    FontFace* cjk = open(Family::Cjk, pointSize);
    // A Latin face with gaps still beats no face, so null is returned here only when neither
    // family opens.
    return cjk ? cjk : face;
}

FontFace* FontLibrary::open(Family family, int pointSize) {
    auto known = _faces.find({family, pointSize});
    if (known != _faces.end())
        return known->second.get();
    if (!_ready) {
        _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!_ready) {
            std::cerr << "cannot start the font engine: " << TTF_GetError() << '\n';
            return nullptr;
        }
    }
    const std::string file = fileOf(family);
    TTF_Font* font = file.empty()
                         ? nullptr
                         : TTF_OpenFontIndex(file.c_str(), pointSize, family == Family::Cjk ? cjkFaceIndex(file) : 0);
    if (!font) {
        if (_reported.insert(family).second) {
            std::cerr << "font not installed: " << (family == Family::Cjk ? "Noto Sans CJK" : "DejaVu Sans") << '\n';
        }
        return nullptr;
    }
    // The slot is made only after the font has opened, so a failure leaves no null entry behind
    // and a later call tries again.
    auto& slot = _faces[{family, pointSize}];
    slot.reset(new FontFace(std::make_unique<FontFace::Impl>(font)));
    return slot.get();
}

int FontLibrary::cjkFaceIndex(const std::string& file) {
    if (_cjkFaceIndex >= 0)
        return _cjkFaceIndex;
    // Set before the search, so that when the file does not open or no face matches, the first
    // face is used and the search is not repeated.
    _cjkFaceIndex = 0;
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 12, 0);
    if (!probe)
        return _cjkFaceIndex;
    const long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);
    for (long index = 0; index < faces; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(file.c_str(), 12, index);
        if (!face)
            continue;
        const char* family = TTF_FontFaceFamilyName(face);
        // The name belongs to the face, so it must be searched before the face is closed.
        const bool simplifiedChinese = family && std::string(family).find(" SC") != std::string::npos;
        TTF_CloseFont(face);
        if (simplifiedChinese) {
            _cjkFaceIndex = static_cast<int>(index);
            break;
        }
    }
    return _cjkFaceIndex;
}

} // namespace engine
