/*
 * Breaks UTF-8 text into lines using widths supplied by the caller. wrap() cuts at newlines and
 * passes each paragraph to wrapParagraph(), which splits it into pieces and adds them to the
 * current line while they fit. Decoding and encoding work one code point at a time, so a break
 * never falls inside a valid multi-byte character.
 */
#include "engine/2d/TextLayout.h"

namespace engine {

namespace {

// Pieces a line may break between: a run of spaces, a word, or one CJK character.
enum class PieceKind { Space, Word, Cjk };
struct Piece {
    PieceKind kind;
    std::string text;
};

// Neighbouring characters of the same kind are merged, except CJK ones, which stay single so that
// a line can break between them. Only U' ' counts as a space; a tab becomes part of a word.
std::vector<Piece> split(const std::string& paragraph) {
    std::vector<Piece> pieces;
    for (char32_t c : TextLayout::decode(paragraph)) {
        const PieceKind kind = c == U' ' ? PieceKind::Space : TextLayout::isCjk(c) ? PieceKind::Cjk : PieceKind::Word;
        if (kind != PieceKind::Cjk && !pieces.empty() && pieces.back().kind == kind) {
            pieces.back().text += TextLayout::encode(c);
            continue;
        }
        pieces.push_back({kind, TextLayout::encode(c)});
    }
    return pieces;
}

std::string withoutTrailingSpaces(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

std::vector<char32_t> TextLayout::decode(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xe  ? 2
                          : (lead >> 3) == 0x1e ? 3
                                                : -1;
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        // The mask strips the length bits, leaving 5, 4 or 3 payload bits. The bytes E4 B8 AD
        // start with 4, then become 0x138 and finally 0x4E2D.
        char32_t c = extra <= 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            valid = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        if (!valid) {
            out.push_back(lead);
            // Only the lead byte is consumed, so the bytes after it are examined again as possible
            // starts.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The inverse of the bit packing in decode(): 0xE9 becomes the bytes C3 A9.
std::string TextLayout::encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

bool TextLayout::isCjk(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

std::vector<std::string> TextLayout::wrap(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Without a width limit the paragraph is kept as it is, trailing spaces included.
        if (maxWidth > 0) {
            wrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            lines.push_back(paragraph);
        }
        // Checked after the paragraph is added, so empty text gives one empty line and "a\n" gives
        // two lines.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// With one unit per character and a width of 5, "ab cde fg" becomes "ab", "cde" and "fg": "ab cde"
// would measure 6, so the line is finished and its trailing space dropped.
void TextLayout::wrapParagraph(const std::string& paragraph, float maxWidth, const Measure& measure,
                               std::vector<std::string>& lines) {
    std::string line;
    const auto fits = [&](const std::string& candidate) { return measure(candidate) <= maxWidth; };
    const auto finishLine = [&] {
        lines.push_back(withoutTrailingSpaces(line));
        line.clear();
    };
    const size_t first = lines.size();
    for (const Piece& piece : split(paragraph)) {
        if (fits(line + piece.text)) {
            line += piece.text;
            continue;
        }
        // Spaces that do not fit end the line and vanish, so the next line does not start with
        // them.
        if (piece.kind == PieceKind::Space) {
            if (!line.empty())
                finishLine();
            continue;
        }
        // A line holding nothing but spaces is discarded by the clear below instead of being
        // output as a blank line.
        if (!withoutTrailingSpaces(line).empty())
            finishLine();
        line.clear();
        if (fits(piece.text)) {
            line = piece.text;
            continue;
        }
        // A word wider than the line: as many characters per line as fit, at least one.
        for (char32_t c : decode(piece.text)) {
            const std::string glyph = encode(c);
            // An empty line accepts any character, however wide, so the loop always moves on. The
            // last part stays in the line, and later pieces may join it.
            if (!line.empty() && !fits(line + glyph))
                finishLine();
            line += glyph;
        }
    }
    // The size comparison gives an empty paragraph its one blank line, without adding another
    // after dropped trailing spaces.
    if (!line.empty() || lines.size() == first)
        lines.push_back(withoutTrailingSpaces(line));
}

} // namespace engine
