/*
 * Lays out atlas frames in rows and describes the result as an XML property list. pack chooses the
 * positions and reports the texture size; its result and that size then go to plist, which turns
 * them into text. The placed frames point into the vector given to pack, so that vector must stay
 * alive and unchanged until plist has run.
 */
#include "AtlasPacker.h"

#include <algorithm>

namespace artgen {

namespace {

// Works in one pass over the input, so the ampersands it adds are not escaped again. Quotes can
// stay as they are because the text goes between tags, not into attributes.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
std::string pair(int a, int b) {
    return std::string("{").append(std::to_string(a)).append(",").append(std::to_string(b)).append("}");
}

// Inserts the value as it is, so callers must escape free text first.
std::string keyString(const std::string& key, const std::string& value, const char* indent) {
    return std::string(indent) + "<key>" + key + "</key>\n" + indent + "<string>" + value + "</string>\n";
}

} // namespace

std::vector<PackedFrame> AtlasPacker::pack(const std::vector<ArtEntry>& frames, int maxWidth, int& width, int& height) {
    std::vector<PackedFrame> placed;
    for (const ArtEntry& frame : frames)
        placed.push_back(PackedFrame{&frame, 0, 0});
    // Tallest first keeps frames of similar height together and wastes less of a shelf. The stable
    // sort leaves equal heights in manifest order, so the same input gives the same layout.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PackedFrame& a, const PackedFrame& b) { return a.entry->height > b.entry->height; });
    int x = 0, shelfTop = 0, shelfHeight = 0;
    width = 0;
    for (PackedFrame& frame : placed) {
        // With maxWidth 100 and frames 60x40, 50x30 and 30x20, the second would end at 62 + 50 =
        // 112 and opens a shelf at y = 42. The third fits beside it at x = 52, giving a texture of
        // 82x72.
        if (x > 0 && x + frame.entry->width > maxWidth) {
            shelfTop += shelfHeight + kPadding;
            x = 0;
            shelfHeight = 0;
        }
        frame.x = x;
        frame.y = shelfTop;
        x += frame.entry->width + kPadding;
        shelfHeight = std::max(shelfHeight, frame.entry->height);
        // Measured to the frame's own edge, so the padding after the last frame does not widen the
        // texture.
        width = std::max(width, frame.x + frame.entry->width);
    }
    height = shelfTop + shelfHeight;
    return placed;
}

std::string AtlasPacker::plist(const std::vector<PackedFrame>& frames, const std::string& textureFileName, int width,
                               int height) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const PackedFrame& frame : frames) {
        const ArtEntry& entry = *frame.entry;
        out.append("    <key>").append(xmlEscaped(entry.path)).append("</key>\n    <dict>\n");
        // Position, then size, as in {{52,42},{30,20}}.
        const std::string rect = std::string("{")
                                     .append(pair(frame.x, frame.y))
                                     .append(",")
                                     .append(pair(entry.width, entry.height))
                                     .append("}");
        out += keyString("frame", rect, "      ");
        // pack neither trims nor turns frames, so the offset is zero, rotated is false and
        // sourceSize equals the packed size.
        out += keyString("offset", pair(0, 0), "      ");
        out += "      <key>rotated</key>\n      <false/>\n";
        out += keyString("sourceSize", pair(entry.width, entry.height), "      ");
        out += "    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    out += "    <key>format</key>\n    <integer>2</integer>\n";
    out += keyString("size", pair(width, height), "    ");
    out += keyString("textureFileName", xmlEscaped(textureFileName), "    ");
    out += "  </dict>\n</dict>\n</plist>\n";
    return out;
}

} // namespace artgen
