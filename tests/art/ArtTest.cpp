/*
 * Checks the built pictures and atlases on disk against the shipped manifest, and tries the
 * manifest parser and the font chooser on small literal inputs. Picture sizes come from a small
 * reader of PNG and JPEG headers, so no pixels are decoded. The GeneratedArt tests parse the
 * manifest afresh, then follow its entries to the files under the art root or to the texts they
 * draw. The other tests need no built art: they feed rows of sample text to the chooser or the
 * parser and compare the answer and the error message.
 */
#include "ArtManifest.h"
#include "FontChooser.h"
#include "engine/io/PlistReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Every picture and atlas of the art manifest, as the build wrote it.
namespace {

namespace fs = std::filesystem;
using artgen::ArtManifest;
using engine::PlistReader;

const fs::path kArt = LUMORA_ART_ROOT;

// A file that cannot be opened gives an empty string and no error of its own; both header readers
// then refuse it for being too short. Binary mode keeps the bytes as they are on disk, which the
// fixed offsets below rely on.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The three fields are set together once a header has been recognised, so an empty format also
// means that the size is still 0 by 0.
struct Picture {
    std::string format; // "png", "jpeg", or empty when the file is neither
    int width = 0;
    int height = 0;
};

// Puts the most significant byte first: the bytes 0x02 0x80 give 2 * 256 + 128 = 640. The cast
// matters for bytes above 0x7F, which a signed char would turn negative and so spoil the higher
// bits. There is no range check here, so the caller must know that `at + count` lies within the
// string.
int bigEndian(const std::string& bytes, std::size_t at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool readPng(const std::string& bytes, Picture& out) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    // The length test has to come first, as it keeps the later reads inside the string. The 24
    // bytes are the signature (8), the chunk's length (4) and type (4, at offset 12), then width
    // at 16 and height at 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    out = {"png", bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
    return true;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool readJpeg(const std::string& bytes, Picture& out) {
    // 0xFFD8 is the start-of-image marker that opens a JPEG; the first segment follows it at
    // offset 2.
    if (bytes.size() < 4 || bigEndian(bytes, 0, 2) != 0xFFD8)
        return false;
    std::size_t at = 2;
    // A segment starts with 0xFF, its marker and two length bytes. In a frame segment a precision
    // byte, the height at offset 5 and the width at offset 7 follow, nine bytes in all, hence `at
    // + 9`. The walk gives up when the data runs out or a segment does not begin with 0xFF.
    while (at + 9 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(bytes[at + 1]);
        // C4, C8 and CC lie inside the range but are no frames: they mark Huffman tables, a
        // reserved extension and arithmetic coding conditions.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // The height is stored before the width, so the width is read from the later offset.
            out = {"jpeg", bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
            return true;
        }
        // The stored length counts its own two bytes but not the two of the marker. A first
        // segment of length 16 therefore moves `at` from 2 to 20. Even a length of 0 moves on by
        // 2, so the loop ends.
        at += 2 + static_cast<std::size_t>(bigEndian(bytes, at + 2, 2));
    }
    return false;
}

// readPng leaves `picture` untouched when it fails, so the JPEG attempt starts clean. The result
// of readJpeg can be dropped because an empty format tells the same.
Picture readPicture(const fs::path& path) {
    const std::string bytes = readFile(path);
    Picture picture;
    if (!readPng(bytes, picture))
        readJpeg(bytes, picture);
    return picture;
}

// The ASSERT leaves only this helper, so the calling test goes on with its next picture. The
// format is held against the extension as well: ".jpg" must hold a JPEG, and a path with another
// extension must hold a PNG.
void expectPicture(const fs::path& path, int width, int height) {
    SCOPED_TRACE(path.string());
    const Picture picture = readPicture(path);
    ASSERT_FALSE(picture.format.empty()) << "missing, or neither PNG nor JPEG";
    EXPECT_EQ(picture.format, path.extension() == ".jpg" ? "jpeg" : "png");
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
}

// ASSERT macros cannot be used in a function that returns a value, so a parse error is recorded
// here and the manifest is returned all the same. The tests of files therefore assert that their
// list is not empty before they loop.
ArtManifest shippedManifest() {
    ArtManifest manifest;
    std::string error;
    EXPECT_TRUE(manifest.parse(readFile(LUMORA_RES_ROOT "/art/manifest.txt"), error)) << error;
    return manifest;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: for spans 0
// to 10 and 10 to 20, 10 < 10 is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

TEST(GeneratedArt, EveryPictureHasItsSize) {
    const ArtManifest manifest = shippedManifest();
    // Without this an empty manifest would pass, as the loop would check nothing.
    ASSERT_FALSE(manifest.pictures().empty());
    for (const auto& entry : manifest.pictures())
        expectPicture(kArt / entry.path, entry.width, entry.height);
}

TEST(GeneratedArt, EveryAtlasListsItsFramesInsideItsTexture) {
    const ArtManifest manifest = shippedManifest();
    ASSERT_FALSE(manifest.atlases().empty());
    for (const auto& atlas : manifest.atlases()) {
        SCOPED_TRACE(atlas.plist);
        const engine::ValueMap plist = PlistReader::readFile((kArt / atlas.plist).string());
        ASSERT_TRUE(plist.contains("frames") && plist.contains("metadata"));
        const engine::ValueMap& metadata = plist.at("metadata").asValueMap();
        // The plist names its texture relative to its own folder, the manifest relative to the art
        // root. Both are made canonical before the comparison, so two spellings of one path count
        // as equal.
        const fs::path texture = (kArt / atlas.plist).parent_path() / metadata.at("textureFileName").asString();
        EXPECT_EQ(fs::weakly_canonical(texture), fs::weakly_canonical(kArt / atlas.texture));
        const engine::Size size = PlistReader::sizeFromString(metadata.at("size").asString());
        expectPicture(texture, static_cast<int>(size.width), static_cast<int>(size.height));

        const engine::ValueMap& frames = plist.at("frames").asValueMap();
        // Together with the lookup of each entry below, equal counts mean that the plist holds no
        // frame unknown to the manifest, as long as the paths within the atlas are distinct.
        EXPECT_EQ(frames.size(), atlas.frames.size());
        std::vector<engine::Rect> placed;
        for (const auto& entry : atlas.frames) {
            SCOPED_TRACE(entry.path);
            ASSERT_TRUE(frames.contains(entry.path));
            const engine::ValueMap& frame = frames.at(entry.path).asValueMap();
            const engine::Rect rect = PlistReader::rectFromString(frame.at("frame").asString());
            // Frame size, source size and manifest size must all agree, so a trimmed or scaled
            // frame fails here.
            EXPECT_EQ(rect.size, engine::Size(entry.width, entry.height));
            EXPECT_EQ(PlistReader::sizeFromString(frame.at("sourceSize").asString()), rect.size);
            EXPECT_FALSE(frame.at("rotated").asBool());
            EXPECT_TRUE(rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.getMaxX() <= size.width &&
                        rect.getMaxY() <= size.height);
            // Each frame is compared with those placed before it, which covers each pair once:
            // three frames take 0 + 1 + 2 comparisons.
            for (const engine::Rect& other : placed)
                EXPECT_FALSE(overlap(rect, other));
            placed.push_back(rect);
        }
    }
}

// What a picture draws as its text: every label, and each line of a button's label.
std::vector<std::string> drawnTexts(const artgen::ArtEntry& entry) {
    using artgen::ArtKind;
    // These kinds yield no texts, so the file name and font tests below pass over them.
    if (entry.kind == ArtKind::Suit || entry.kind == ArtKind::Icon || entry.kind == ArtKind::Face)
        return {};
    std::vector<std::string> texts;
    for (const std::string& label : entry.labels) {
        std::istringstream lines(label);
        // "PLAY|NOW" gives two texts. An empty label gives none, and a bar at the very end adds no
        // empty text.
        for (std::string line; std::getline(lines, line, '|');)
            texts.push_back(line);
    }
    return texts;
}

// Returns copies, which lets the tests loop over the result although the manifest passed in is a
// temporary that is gone before the loop body runs.
std::vector<artgen::ArtEntry> everyEntry(const ArtManifest& manifest) {
    std::vector<artgen::ArtEntry> entries = manifest.pictures();
    for (const auto& atlas : manifest.atlases())
        entries.insert(entries.end(), atlas.frames.begin(), atlas.frames.end());
    return entries;
}

TEST(GeneratedArt, NoPictureShowsItsFileNameOrSize) {
    // regex_match must cover the whole text, hence the `.*` at both ends. "640x960" and "BOX 640 x
    // 960" match, while "2x" does not, since digits are needed on both sides.
    const std::regex size(R"(.*\b\d+ ?x ?\d+\b.*)");
    for (const auto& entry : everyEntry(shippedManifest())) {
        const std::string stem = fs::path(entry.path).stem().string();
        for (const std::string& text : drawnTexts(entry)) {
            SCOPED_TRACE(entry.path + ": \"" + text + "\"");
            EXPECT_NE(text, stem);
            EXPECT_FALSE(std::regex_match(text, size));
        }
    }
}

TEST(GeneratedArt, EveryCharacterOfAPictureIsInTheFontThatDrawsIt) {
    artgen::FontChooser fonts(LUMORA_ART_FONT, LUMORA_ART_CJK_FONT);
    std::string error;
    ASSERT_TRUE(fonts.open(error)) << error;
    for (const auto& entry : everyEntry(shippedManifest())) {
        for (const std::string& text : drawnTexts(entry)) {
            artgen::FontChooser::Family family;
            EXPECT_TRUE(fonts.familyFor(text, family, error)) << entry.path << ": " << error;
            // A picture with "_cn." in its path must use the Cjk family unless the text has a
            // capital Latin letter. A text of digits alone gets no such exception.
            const bool chinese = entry.path.find("_cn.") != std::string::npos;
            if (chinese && text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) {
                EXPECT_EQ(family, artgen::FontChooser::Family::Cjk) << entry.path << " is not drawn in Chinese";
            }
        }
    }
}

TEST(ArtFonts, AMixOfScriptsNeitherFontHasIsRefusedByItsCharacter) {
    artgen::FontChooser fonts(LUMORA_ART_FONT, LUMORA_ART_CJK_FONT);
    std::string error;
    ASSERT_TRUE(fonts.open(error)) << error;
    const struct {
        const char* text;
        bool drawn;
        artgen::FontChooser::Family family;
    } cases[] = {
        {"JACKPOT", true, artgen::FontChooser::Family::Latin},
        {"\u5956\u6C60", true, artgen::FontChooser::Family::Cjk},      // 奖池
        {"WIN \U0010FFFD", false, artgen::FontChooser::Family::Latin}, // a private character no font has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from Latin, the Cjk row passes only if familyFor writes its answer.
        artgen::FontChooser::Family family = artgen::FontChooser::Family::Latin;
        error.clear();
        EXPECT_EQ(fonts.familyFor(c.text, family, error), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(family, c.family);
        } else {
            EXPECT_NE(error.find("U+10FFFD"), std::string::npos) << error;
        }
    }
}

TEST(ArtManifestFormat, RefusesMalformedLines) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"unknown kind", "sprite a.png 10x10 #FFFFFF\n"},
        {"size without x", "box a.png 10 #FFFFFF\n"},
        {"zero size", "box a.png 0x10 #FFFFFF\n"},
        {"short colour", "box a.png 10x10 #FFF\n"},
        {"text without label", "text a.png 10x10 #FFFFFF\n"},
        {"unknown suit", "suit a.png 10x10 #FFFFFF star\n"},
        {"unknown icon", "icon a.png 10x10 #FFFFFF rocket\n"},
        {"icon without name", "icon a.png 10x10 #FFFFFF\n"},
        {"cells without labels", "glyphs a.png 10x10 #FFFFFF 4\n"},
        {"parent folder", "box ../a.png 10x10 #FFFFFF\n"},
        {"absolute path", "box /a.png 10x10 #FFFFFF\n"},
        {"atlas without end", "atlas a.plist a.png\nbox f.png 10x10 #FFFFFF\n"},
        {"empty atlas", "atlas a.plist a.png\nend\n"},
        {"end without atlas", "end\n"},
        {"twice the same file", "box a.png 10x10 #FFFFFF\nbox a.png 20x20 #000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manifest for each row keeps the path a.png, which most rows share, from being
        // taken for a duplicate of an earlier row.
        ArtManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.parse(c.text, error));
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
}

TEST(ArtManifestFormat, CharacterAtlasesFillRowsOfCells) {
    ArtManifest manifest;
    std::string error;
    const char* const digits = "# digits\n\nglyphs d.png 108x98 #FFFFFF 5 0 1 2 3 4 5 6 7 8 9 K M B .\n";
    ASSERT_TRUE(manifest.parse(digits, error)) << error;
    ASSERT_EQ(manifest.pictures().size(), 1u);
    const auto& atlas = manifest.pictures()[0];
    // The size in a glyphs line is that of one cell. Five cells of 108 make the width of 540; 14
    // labels at five to a row need three rows, so the height is 3 * 98 = 294.
    EXPECT_EQ(atlas.width, 540);
    EXPECT_EQ(atlas.height, 294);
    EXPECT_EQ(atlas.labels.size(), 14u);
}

} // namespace
