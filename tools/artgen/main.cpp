// artgen: writes the placeholder pictures and atlases of the art manifest.
//   artgen <manifest> <output folder> <Latin font file> <CJK font file>

#include "ArtManifest.h"
#include "AtlasPacker.h"
#include "Painter.h"
#include "ToolFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using artgen::ArtEntry;
using toolcommon::ToolFiles;

constexpr int kAtlasMaxWidth = 1024;
constexpr int kJpegQuality = 90;

// The extension alone picks the format, and the comparison is exact: "a.jpg" becomes a JPEG, while
// "a.JPG" or "a.jpeg" is written with PNG content. A JPEG holds no alpha, so a picture that needs
// transparency must not be named .jpg.
bool save(SDL_Surface* surface, const fs::path& file) {
    if (!ToolFiles::prepareFolder(file))
        return false;
    const std::string name = file.string();
    if (file.extension() == ".jpg")
        return IMG_SaveJPG(surface, name.c_str(), kJpegQuality) == 0;
    return IMG_SavePNG(surface, name.c_str()) == 0;
}

// Gives the file and the manifest line of the entry, not of the drawing code, since the entry is
// what the user has to change.
void reportPaintError(const std::string& manifest, const ArtEntry& entry, const std::string& error) {
    std::fprintf(stderr, "%s:%d: cannot draw %s: %s\n", manifest.c_str(), entry.line, entry.path.c_str(),
                 error.c_str());
}

bool writePicture(artgen::Painter& painter, const std::string& manifest, const ArtEntry& entry, const fs::path& out) {
    std::string error;
    SDL_Surface* surface = painter.paint(entry, error);
    if (!surface) {
        reportPaintError(manifest, entry, error);
        return false;
    }
    const bool saved = save(surface, out / entry.path);
    // This function owns the surface paint returned. It is freed before the result is looked at,
    // so a failed save releases it too.
    SDL_FreeSurface(surface);
    if (!saved)
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", entry.path.c_str(), SDL_GetError());
    return saved;
}

// Paints each frame at the place the packer chose. The first failure leaves the texture half
// filled, and the caller then skips saving it.
bool blitFrames(artgen::Painter& painter, const std::string& manifest, const std::vector<artgen::PackedFrame>& frames,
                SDL_Surface* texture) {
    for (const artgen::PackedFrame& frame : frames) {
        std::string error;
        SDL_Surface* picture = painter.paint(*frame.entry, error);
        if (!picture) {
            reportPaintError(manifest, *frame.entry, error);
            return false;
        }
        // Copy the frame's own transparency instead of blending it onto the empty texture.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        // SDL reads only the position from this rectangle and writes the clipped area back into
        // it, so it has to be a copy and not the frame itself.
        SDL_Rect at{frame.x, frame.y, picture->w, picture->h};
        SDL_BlitSurface(picture, nullptr, texture, &at);
        SDL_FreeSurface(picture);
    }
    return true;
}

bool writeAtlas(artgen::Painter& painter, const std::string& manifest, const artgen::ArtAtlas& atlas,
                const fs::path& out) {
    int width = 0, height = 0;
    const auto frames = artgen::AtlasPacker::pack(atlas.frames, kAtlasMaxWidth, width, height);
    // A new surface starts zeroed, which is fully transparent in this format, so the gaps between
    // frames stay clear.
    SDL_Surface* texture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The chain stops at the first step that fails: nothing is drawn without a texture, and
    // nothing is saved unless each frame was drawn.
    bool written = texture && blitFrames(painter, manifest, frames, texture) && save(texture, out / atlas.texture);
    SDL_FreeSurface(texture);
    // The plist names its texture relative to its own folder, worked out from the two paths
    // without touching the disk. With "ui/a.plist" and "ui/a.png" this gives "a.png"; with
    // "img/a.png" it gives "../img/a.png".
    const std::string textureName =
        fs::path(atlas.texture).lexically_relative(fs::path(atlas.plist).parent_path()).string();
    // The plist is written last, so a failed texture never gets a new plist beside it.
    written =
        written && ToolFiles::write(out / atlas.plist, artgen::AtlasPacker::plist(frames, textureName, width, height));
    if (!written)
        std::fprintf(stderr, "artgen: cannot write the atlas %s\n", atlas.plist.c_str());
    return written;
}

// Stops at the first failure; files written before it stay on disk.
bool writeAll(artgen::Painter& painter, const std::string& path, const artgen::ArtManifest& manifest,
              const fs::path& out) {
    for (const ArtEntry& entry : manifest.pictures()) {
        if (!writePicture(painter, path, entry, out))
            return false;
    }
    for (const artgen::ArtAtlas& atlas : manifest.atlases()) {
        if (!writeAtlas(painter, path, atlas, out))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: artgen <manifest> <output folder> <Latin font file> <CJK font file>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::string text, error;
    artgen::ArtManifest manifest;
    if (!ToolFiles::read(argv[1], text)) {
        std::fprintf(stderr, "artgen: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!manifest.parse(text, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    // IMG_Init returns the set of formats that are ready, not a status, so its result is tested
    // for a bit while TTF_Init is compared with 0.
    if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_JPG) == 0) {
        std::fprintf(stderr, "artgen: %s\n", SDL_GetError());
        return 1;
    }
    bool done = false;
    {
        // The inner block ends the painter before TTF_Quit, because fonts must be closed while
        // SDL_ttf is still running.
        artgen::Painter painter(argv[3], argv[4]);
        if (!painter.open(error))
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
        else
            done = writeAll(painter, argv[1], manifest, argv[2]);
    }
    IMG_Quit();
    TTF_Quit();
    if (!done)
        return 1;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("artgen: %zu pictures and %zu atlases in %lld ms\n", manifest.pictures().size(),
                manifest.atlases().size(), static_cast<long long>(elapsed.count()));
    return 0;
}
