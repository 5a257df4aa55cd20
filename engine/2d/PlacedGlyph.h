#pragma once

namespace engine {

// One glyph of a laid-out text: the character, and where the top-left corner of its bitmap
// goes in the picture of the whole text (whole pixels, y down).
struct PlacedGlyph {
    char32_t code = 0;
    int x = 0;
    int y = 0;
};

} // namespace engine
