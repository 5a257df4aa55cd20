/*
 * Tests the manifest parser on small inline texts, then holds the shipped manifest against the
 * client. The last test scans the sources and the layouts for quoted sound paths, keeps each with
 * its file and line, and looks each up among the parsed entries. Paths without an entry are
 * gathered into one message, so a single run reports them all.
 */
#include "SoundManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The sound manifest: its format, and that it lists every sound the client names.
namespace {

namespace fs = std::filesystem;
using soundgen::SoundManifest;

// The folder that reported file names are relative to. A trailing slash on the source root would
// make parent_path() strip only the slash.
const fs::path kProject = fs::path(LUMORA_SOURCE_ROOT).parent_path();
const fs::path kManifest = LUMORA_SOUND_MANIFEST;

// A file that cannot be opened reads as empty text, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SoundManifest, RefusesAMalformedLineNamingItAndWhy) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // At 100 beats a minute a beat lasts 0.6 s, so 10 s of music is 16.67 beats and cannot end on
    // a bar; the 9.6 s in the next test is 16 beats.
    const Case cases[] = {
        {"unknown kind", "beep Sound/a.mp3 0.1", "line 1: unknown kind beep"},
        {"missing length", "click Sound/a.mp3", "line 1: expected <kind> <path> <seconds>"},
        {"path out of the folder", "click ../a.mp3 0.1", "line 1: the path ../a.mp3 must be a relative .mp3 path"},
        {"absolute path", "click /tmp/a.mp3 0.1", "must be a relative .mp3 path"},
        {"not an MP3", "click Sound/a.wav 0.1", "must be a relative .mp3 path"},
        {"no length", "click Sound/a.mp3 0", "line 1: bad length 0"},
        {"length not a number", "click Sound/a.mp3 1s", "line 1: bad length 1s"},
        {"parameter of another kind", "click Sound/a.mp3 0.1 count=3", "a click takes only pitch, not count=3"},
        {"parameter without a value", "click Sound/a.mp3 0.1 pitch", "a click takes only pitch, not pitch"},
        {"count not whole", "chips Sound/a.mp3 0.3 count=2.5", "bad value in count=2.5"},
        {"pitch out of range", "click Sound/a.mp3 0.1 pitch=5", "bad value in pitch=5"},
        {"parameter twice", "click Sound/a.mp3 0.1 pitch=900 pitch=800", "pitch is given twice"},
        {"path twice", "click Sound/a.mp3 0.1\ncard Sound/a.mp3 0.2", "line 2: Sound/a.mp3 is listed twice"},
        {"music ending inside a bar", "music Sound/m.mp3 10 tempo=100", "whole number of bars"},
        {"comments and blank lines count", "# sounds\n\nbeep Sound/a.mp3 0.1", "line 3: unknown kind"},
    };
    for (const Case& c : cases) {
        SoundManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.parse(c.text, error)) << c.name;
        // The expected text may be any part of the message, so a case can pin the line number or
        // the reason alone.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SoundManifest, ReadsKindLengthAndParameters) {
    SoundManifest manifest;
    std::string error;
    // The leading tab and the doubled spaces check that any run of blanks separates fields.
    ASSERT_TRUE(manifest.parse("chips Sound/a.mp3 0.5 count=6\n\tmusic  Sound/m.mp3  9.6 tempo=100\n", error)) << error;
    ASSERT_EQ(manifest.entries().size(), 2u);
    const soundgen::SoundEntry* chips = manifest.find("Sound/a.mp3");
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->kind, soundgen::SoundKind::Chips);
    EXPECT_DOUBLE_EQ(chips->seconds, 0.5);
    EXPECT_DOUBLE_EQ(chips->param("count", 0), 6);
    EXPECT_DOUBLE_EQ(chips->param("pitch", 2600), 2600) << "the default of a parameter left out";
    EXPECT_FALSE(chips->loops());
    EXPECT_TRUE(manifest.find("Sound/m.mp3")->loops());
    EXPECT_EQ(manifest.find("Sound/none.mp3"), nullptr);
}

// A sound path as the code or a layout writes it, and where.
struct NamedSound {
    std::string path;
    std::string where;
};

std::vector<NamedSound> soundsNamedIn(const fs::path& file) {
    // Group 1 is the path without its quotes. Names ending in .wav or .ogg are caught too, and
    // since the parser refuses such paths, they end up reported.
    static const std::regex kQuotedSound(R"re("([^"\s]+\.(mp3|wav|ogg))")re");
    std::vector<NamedSound> found;
    std::istringstream lines(readFile(file));
    int number = 0;
    // Going line by line gives the number for the report; the match iterators point into `line`,
    // so it must stay unchanged while they run.
    for (std::string line; std::getline(lines, line);) {
        ++number;
        for (std::sregex_iterator match(line.begin(), line.end(), kQuotedSound), end; match != end; ++match)
            found.push_back({(*match)[1], fs::relative(file, kProject).string() + ":" + std::to_string(number)});
    }
    return found;
}

std::vector<NamedSound> soundsNamedBelow(const fs::path& folder, const std::vector<std::string>& extensions) {
    std::vector<NamedSound> found;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string extension = item.path().extension().string();
        // Extensions are compared exactly, with their dot and in the same case.
        if (!item.is_regular_file() || std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            continue;
        for (NamedSound& sound : soundsNamedIn(item.path()))
            found.push_back(std::move(sound));
    }
    return found;
}

// A printf pattern such as "Sound/Slots/win%d.mp3" stands for the entries it can name.
bool listed(const SoundManifest& manifest, const std::string& path) {
    if (path.find('%') == std::string::npos)
        return manifest.find(path) != nullptr;
    // Escaping comes first, or the inserted ".+" would be escaped as well; '%' is left alone so
    // that the conversions can still be found. "Sound/Slots/win%d.mp3" becomes
    // "Sound/Slots/win.+\.mp3", which matches win1.mp3 but not win.mp3.
    const std::regex pattern(std::regex_replace(
        std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"), std::regex("%[0-9]*[sdu]"), ".+"));
    for (const soundgen::SoundEntry& entry : manifest.entries()) {
        // The whole path must match, and one such entry is enough for the pattern.
        if (std::regex_match(entry.path, pattern))
            return true;
    }
    return false;
}

std::string howToAdd(const NamedSound& sound) {
    const bool pattern = sound.path.find('%') != std::string::npos;
    // Puts 1 for each conversion, so win%d.mp3 is suggested as win1.mp3; a plain path stays as it
    // is.
    const std::string example = std::regex_replace(sound.path, std::regex("%[0-9]*[sdu]"), "1");
    return sound.where + " plays \"" + sound.path + "\", which res/sound/manifest.txt does not list.\n" +
           (pattern ? "  Add a line for each file the pattern names to res/sound/manifest.txt, for example\n"
                    : "  Add a line for it to res/sound/manifest.txt, for example\n") +
           "    click  " + example + "  0.1  pitch=1800\n" +
           "  choosing the kind and length that sound like it (the kinds and their parameters are described at\n"
           "  the top of the manifest); the build then generates the file.\n";
}

TEST(SoundManifest, ListsEverySoundTheCodeAndTheLayoutsName) {
    SoundManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.parse(readFile(kManifest), error)) << kManifest.string() << ": " << error;

    std::vector<NamedSound> named = soundsNamedBelow(LUMORA_SOURCE_ROOT, {".h", ".cpp"});
    const std::vector<NamedSound> inLayouts = soundsNamedBelow(LUMORA_RES_ROOT, {".json"});
    named.insert(named.end(), inLayouts.begin(), inLayouts.end());
    // Without this, a scan that finds nothing would pass, as nothing would be missing.
    ASSERT_FALSE(named.empty()) << "the scan found no sound at all; has the code moved?";

    std::string missing;
    // A path named in two places is reported twice, once for each place.
    for (const NamedSound& sound : named) {
        if (!listed(manifest, sound.path))
            missing += howToAdd(sound);
    }
    EXPECT_TRUE(missing.empty()) << missing;
}

} // namespace
