/*
 * Turns the text of an art list into pictures and atlases, stopping with a line-numbered reason
 * when something is malformed. parse hands the split lines to parseLine, which opens and closes
 * atlas blocks and passes other lines to parseEntry. The flag _inAtlas carries the block state
 * from line to line and decides whether an entry becomes a loose picture or a frame of the newest
 * atlas. Once the lines are read, parse checks for an unclosed block and then for repeated names.
 */
#include "ArtManifest.h"

#include "ManifestReader.h"

#include <charconv>
#include <set>

namespace artgen {

using toolcommon::ManifestReader;

namespace {

// Enough for any screen picture; anything larger is a typing error.
constexpr int kMaxSide = 4096;

struct KindName {
    const char* name;
    ArtKind kind;
};

constexpr KindName kKinds[] = {
    {"box", ArtKind::Box},           {"panel", ArtKind::Panel},       {"text", ArtKind::Text},
    {"suit", ArtKind::Suit},         {"card", ArtKind::Card},         {"back", ArtKind::Back},
    {"chip", ArtKind::Chip},         {"glyphs", ArtKind::Glyphs},     {"cells", ArtKind::Cells},
    {"face", ArtKind::Face},         {"spinner", ArtKind::Spinner},   {"icon", ArtKind::Icon},
    {"wordmark", ArtKind::Wordmark}, {"backdrop", ArtKind::Backdrop}, {"button", ArtKind::Button},
    {"title", ArtKind::Title},       {"glow", ArtKind::Glow},
};

// The drawings an icon entry may ask for; its label has to equal one of these exactly, in lower
// case.
constexpr const char* kIcons[] = {"mail", "plus", "close", "gold", "vip", "level", "like", "gift"};

// Accepts the text only when the number uses all of it, so "12px" and an empty string fail. A
// minus sign passes, which is why callers check the range themselves.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, out);
    return status == std::errc() && stop == end;
}

// "64x32" gives width 64 and height 32. The text is cut at the first x, so "64x32x2" fails because
// "32x2" is not a whole number. Both sides must lie in 1..kMaxSide; parseEntry relies on that when
// it divides by the cell size.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Needs two characters at position at, which parseColour ensures by checking the length first.
// Comparing stop with begin + 2 rejects a pair such as "1g", where reading ends after one digit.
bool parseHexByte(const std::string& text, std::size_t at, std::uint8_t& out) {
    unsigned value = 0;
    const char* begin = text.data() + at;
    const auto [stop, status] = std::from_chars(begin, begin + 2, value, 16);
    out = static_cast<std::uint8_t>(value);
    return status == std::errc() && stop == begin + 2;
}

// Takes #rrggbb or #rrggbbaa: "#ff8000" is 255, 128, 0 with alpha 255, and "#ff800080" has alpha
// 128.
bool parseColour(const std::string& text, Colour& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    out.a = 255;
    return parseHexByte(text, 1, out.r) && parseHexByte(text, 3, out.g) && parseHexByte(text, 5, out.b) &&
           (text.size() == 7 || parseHexByte(text, 7, out.a));
}

bool parseKind(const std::string& text, ArtKind& out) {
    for (const KindName& entry : kKinds) {
        if (text == entry.name) {
            out = entry.kind;
            return true;
        }
    }
    return false;
}

bool isIconName(const std::string& name) {
    for (const char* icon : kIcons) {
        if (name == icon)
            return true;
    }
    return false;
}

bool isSuitName(const std::string& name) {
    return name == "diamond" || name == "club" || name == "heart" || name == "spade";
}

// Rebuilds a label that was split into fields, with one space between words: from field 4, "Play"
// and "now" become "Play now". Returns an empty string when from is past the end.
std::string joined(const std::vector<std::string>& fields, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < fields.size(); ++i)
        text += (i > from ? " " : "") + fields[i];
    return text;
}

// These kinds hold a grid of equal cells, so their size field describes one cell and their labels
// stay separate.
bool isAtlasOfCells(ArtKind kind) { return kind == ArtKind::Glyphs || kind == ArtKind::Cells; }

// Returns false so that a caller can set the error and leave in one statement.
bool fail(std::string& error, int line, const std::string& reason) {
    error = ManifestReader::lineError(line, reason);
    return false;
}

struct Listed {
    std::string name;
    int line;
};

// Reports the later of two equal names in list order, at the line stored with it.
bool checkUnique(const std::vector<Listed>& names, std::string& error) {
    std::set<std::string> seen;
    for (const Listed& listed : names) {
        if (!seen.insert(listed.name).second)
            return fail(error, listed.line, "\"" + listed.name + "\" is listed twice");
    }
    return true;
}

} // namespace

bool ArtManifest::parse(const std::string& text, std::string& error) {
    _pictures.clear();
    _atlases.clear();
    // Reset along with the lists, since an earlier parse may have stopped inside an atlas.
    _inAtlas = false;
    const bool read = ManifestReader::forEachLine(
        text, [&](const std::vector<std::string>& fields, int line) { return parseLine(fields, line, error); });
    if (!read)
        return false;
    // The block is still open at the end of the text, so the error points at the line that opened
    // it.
    if (_inAtlas)
        return fail(error, _atlases.back().line, "atlas without \"end\"");

    // Pictures, property lists and textures share one set of names, so an atlas whose two paths
    // are equal is refused too. Frame names need to be unique just within their own atlas.
    std::vector<Listed> files;
    for (const ArtEntry& picture : _pictures)
        files.push_back({picture.path, picture.line});
    for (const ArtAtlas& atlas : _atlases) {
        files.push_back({atlas.plist, atlas.line});
        files.push_back({atlas.texture, atlas.line});
        std::vector<Listed> frames;
        for (const ArtEntry& frame : atlas.frames)
            frames.push_back({frame.path, frame.line});
        if (!checkUnique(frames, error))
            return false;
    }
    return checkUnique(files, error);
}

// Expects at least one field. While _inAtlas is true, _atlases is not empty and its last element
// is the open atlas.
bool ArtManifest::parseLine(const std::vector<std::string>& fields, int line, std::string& error) {
    if (fields[0] == "atlas") {
        if (_inAtlas)
            return fail(error, line, "an atlas inside an atlas");
        if (fields.size() != 3 || !ManifestReader::isSafeRelativePath(fields[1]) ||
            !ManifestReader::isSafeRelativePath(fields[2]))
            return fail(error, line, "expected \"atlas <plist> <texture>\" with relative paths");
        _atlases.push_back(ArtAtlas{fields[1], fields[2], {}, line});
        _inAtlas = true;
        return true;
    }
    if (fields[0] == "end") {
        if (!_inAtlas || fields.size() != 1)
            return fail(error, line, "\"end\" without an atlas");
        if (_atlases.back().frames.empty())
            return fail(error, line, "an atlas without frames");
        _inAtlas = false;
        return true;
    }
    // Built apart and stored after it has parsed, so a malformed entry never reaches either list.
    ArtEntry entry;
    if (!parseEntry(fields, line, entry, error))
        return false;
    (_inAtlas ? _atlases.back().frames : _pictures).push_back(std::move(entry));
    return true;
}

bool ArtManifest::parseEntry(const std::vector<std::string>& fields, int line, ArtEntry& out,
                             std::string& error) const {
    if (fields.size() < 4)
        return fail(error, line, "expected <kind> <path> <width>x<height> <colour>");
    out.line = line;
    if (!parseKind(fields[0], out.kind))
        return fail(error, line, "unknown kind \"" + fields[0] + "\"");
    out.path = fields[1];
    if (!ManifestReader::isSafeRelativePath(out.path))
        return fail(error, line, "the path must be relative and stay below the art folder");
    if (!parseSize(fields[2], out.width, out.height))
        return fail(error, line, "bad size \"" + fields[2] + "\"");
    if (!parseColour(fields[3], out.colour))
        return fail(error, line, "bad colour \"" + fields[3] + "\"");

    // Everything after the colour is one label here. With no such fields labels stays empty, so
    // the needsLabel test has to come before labels[0] is read for suits and icons.
    if (!isAtlasOfCells(out.kind)) {
        if (fields.size() > 4)
            out.labels.push_back(joined(fields, 4));
        const bool needsLabel = out.kind == ArtKind::Text || out.kind == ArtKind::Chip || out.kind == ArtKind::Suit ||
                                out.kind == ArtKind::Icon || out.kind == ArtKind::Wordmark ||
                                out.kind == ArtKind::Title;
        if (needsLabel && out.labels.empty())
            return fail(error, line, "this kind needs a label");
        if (out.kind == ArtKind::Suit && !isSuitName(out.labels[0]))
            return fail(error, line, "a suit is diamond, club, heart or spade");
        if (out.kind == ArtKind::Icon && !isIconName(out.labels[0]))
            return fail(error, line, "unknown icon \"" + out.labels[0] + "\"");
        return true;
    }

    // Six fields are the minimum: kind, path, cell size, colour, columns and one label. Each
    // further field labels one more cell, so a cell label cannot contain a space.
    if (fields.size() < 6 || !parseInt(fields[4], out.columns) || out.columns <= 0)
        return fail(error, line, "expected <columns> and at least one cell label");
    out.cellWidth = out.width;
    out.cellHeight = out.height;
    out.labels.assign(fields.begin() + 5, fields.end());
    const int cellCount = static_cast<int>(out.labels.size());
    // Rounds up so that a partly filled last row counts: 12 labels in 10 columns give (12 + 9) /
    // 10 = 2 rows.
    const int rows = (cellCount + out.columns - 1) / out.columns;
    // Dividing the limit instead of multiplying the sides avoids integer overflow for a huge
    // column count. Cells 32 wide allow at most 4096 / 32 = 128 columns.
    if (out.columns > kMaxSide / out.cellWidth || rows > kMaxSide / out.cellHeight)
        return fail(error, line, "the atlas is too large");
    // From here width and height mean the whole grid: 10 columns and 2 rows of 32x48 cells make
    // 320x96.
    out.width = out.columns * out.cellWidth;
    out.height = rows * out.cellHeight;
    return true;
}

} // namespace artgen
