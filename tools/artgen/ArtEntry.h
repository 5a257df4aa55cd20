#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

enum class ArtKind {
    Box,
    Panel,
    Text,
    Suit,
    Card,
    Back,
    Chip,
    Glyphs,
    Cells,
    Face,
    Spinner,
    Icon,
    Wordmark,
    Backdrop,
    Button,
    Title,
    Glow,
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// One picture of the manifest, or one frame of an atlas (then `path` is the frame name).
struct ArtEntry {
    ArtKind kind = ArtKind::Box;
    std::string path;
    // The whole picture; for character atlases, columns x cell by rows x cell.
    int width = 0;
    int height = 0;
    Colour colour;
    // The drawn text; for character atlases, one label per cell.
    std::vector<std::string> labels;
    int cellWidth = 0;
    int cellHeight = 0;
    int columns = 0;
    int line = 0;
};

struct ArtAtlas {
    std::string plist;
    std::string texture;
    std::vector<ArtEntry> frames;
    int line = 0;
};

} // namespace artgen
