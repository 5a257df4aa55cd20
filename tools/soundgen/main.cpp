// soundgen: writes the placeholder sounds of the sound manifest as MP3 files.
//   soundgen <manifest> <output folder>

#include "Mp3Encoder.h"
#include "SoundManifest.h"
#include "Synthesizer.h"
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using soundgen::SoundEntry;
using toolcommon::ToolFiles;

// Music is what a player hears longest; effects are short and mostly noise and strikes.
constexpr int kMusicKbps = 128;
constexpr int kEffectKbps = 96;

// Encodes fully in memory before touching the disk, so an entry that fails to encode writes
// nothing. Failures are reported here with the entry's path; the caller only needs the result.
bool writeSound(const SoundEntry& entry, const fs::path& folder) {
    // Any kind other than Music gets the effect bitrate, including kinds added later.
    const int kbps = entry.kind == soundgen::SoundKind::Music ? kMusicKbps : kEffectKbps;
    std::vector<unsigned char> mp3;
    std::string error;
    // The encoder must get the rate the samples were rendered at, or pitch and duration would
    // shift.
    if (!soundgen::Mp3Encoder::encode(soundgen::Synthesizer::render(entry), soundgen::Synthesizer::kSampleRate, kbps,
                                      mp3, error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", entry.path.c_str(), error.c_str());
        return false;
    }
    // The size is passed explicitly because MP3 data can contain zero bytes.
    if (!ToolFiles::write(folder / entry.path, {reinterpret_cast<const char*>(mp3.data()), mp3.size()})) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / entry.path).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so 3 means two arguments. Exit code 2 marks wrong usage, 1 a
    // failed run.
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen <manifest> <output folder>\n");
        return 2;
    }
    std::string text;
    if (!ToolFiles::read(argv[1], text)) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    soundgen::SoundManifest manifest;
    std::string error;
    if (!manifest.parse(text, error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Stops at the first failure; sounds written before it stay in the folder.
    for (const SoundEntry& entry : manifest.entries()) {
        if (!writeSound(entry, argv[2]))
            return 1;
    }
    return 0;
}
