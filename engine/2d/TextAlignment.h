#pragma once

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Where a line of `lineWidth` starts inside a box `boxWidth` wide.
inline float alignedStart(TextHAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
    case TextHAlignment::LEFT: return 0;
    case TextHAlignment::CENTER: return (boxWidth - lineWidth) / 2;
    case TextHAlignment::RIGHT: return boxWidth - lineWidth;
    }
    return 0;
}

// How far from the top of a box `boxHeight` high a block of `textHeight` starts.
inline float alignedTop(TextVAlignment alignment, float boxHeight, float textHeight) {
    switch (alignment) {
    case TextVAlignment::TOP: return 0;
    case TextVAlignment::CENTER: return (boxHeight - textHeight) / 2;
    case TextVAlignment::BOTTOM: return boxHeight - textHeight;
    }
    return 0;
}

} // namespace engine
