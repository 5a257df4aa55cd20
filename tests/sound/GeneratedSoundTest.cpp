/*
 * Checks the sound files against the manifest they were generated from. The suite opens the mixer
 * once on SDL's dummy driver, and each test parses the manifest anew. One test decodes the files
 * and measures length, peak and loop edges; the other runs the generator again into a temporary
 * directory and compares the bytes with the built files.
 */
#include "SoundManifest.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Every placeholder sound as the build wrote it, decoded by SDL_mixer as the client loads it.
namespace {

namespace fs = std::filesystem;
using soundgen::SoundEntry;
using soundgen::SoundManifest;

const fs::path kSounds = LUMORA_SOUND_ROOT;
const fs::path kManifest = LUMORA_SOUND_MANIFEST;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Reads bytes unchanged. A file that cannot be opened gives an empty string, not an error, so
// callers have to check for that themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root mean square of a run of interleaved 16-bit frames, 0..1.
double loudness(const Sint16* samples, std::size_t first, std::size_t count) {
    // Positions are given in frames but the array holds samples, two per frame: first 100 and
    // count 50 cover samples 200 to 299. The count must not be zero, since the sum is divided by
    // it.
    double sum = 0;
    for (std::size_t i = first * kChannels; i < (first + count) * kChannels; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count * kChannels)) / 32768.0;
}

class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The driver is read when the audio subsystem starts, so it has to be set before that. The
        // device must be open before a sound is loaded, because Mix_LoadWAV converts to the
        // device's format.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // The generator's own rate: the decoded length is then counted in its samples.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(manifest.parse(readFile(kManifest), error)) << error;
    }

    SoundManifest manifest;
};

TEST_F(GeneratedSounds, EveryEntryDecodesToItsLengthAndIsHeardWithoutClipping) {
    for (const SoundEntry& entry : manifest.entries()) {
        const std::string file = (kSounds / entry.path).string();
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << entry.path << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // The chunk length is in bytes and a stereo 16-bit frame takes 4, so 17640 bytes are 4410
        // frames, or 0.1 s at 44100 Hz.
        const std::size_t frames = chunk->alen / (sizeof(Sint16) * kChannels);
        EXPECT_NEAR(double(frames) / kRate, entry.seconds, 0.002) << entry.path;
        // Kept as int because the magnitude of -32768 is 32768, which a 16-bit sample cannot hold.
        int peak = 0;
        for (std::size_t i = 0; i < frames * kChannels; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        EXPECT_GT(peak, 32768 / 4) << entry.path << " is hardly heard";
        EXPECT_LT(peak, 32767) << entry.path << " clips";
        // Loops up to 0.1 s (4410 frames) are skipped. Above that, the two edges of 882 frames (20
        // ms) cannot overlap, and the unsigned frames - edge cannot wrap round.
        if (entry.loops() && frames > kRate / 10) {
            // A fade at either end would be heard as a gap each time the loop starts again.
            const std::size_t edge = kRate / 50;
            const double whole = loudness(samples, 0, frames);
            EXPECT_GT(loudness(samples, 0, edge), whole * 0.2) << entry.path << " fades in";
            EXPECT_GT(loudness(samples, frames - edge, edge), whole * 0.2) << entry.path << " fades out";
        }
        Mix_FreeChunk(chunk);
        // Effects and music are loaded by different SDL_mixer calls, so a file that decodes as a
        // chunk is tried as music too.
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        EXPECT_NE(music, nullptr) << entry.path << " as music: " << Mix_GetError();
        Mix_FreeMusic(music);
    }
}

TEST_F(GeneratedSounds, TwoBuildsWriteTheSameBytes) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lumora-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path again = pattern;
    const std::string command =
        std::string("'") + LUMORA_SOUNDGEN_PROGRAM + "' '" + kManifest.string() + "' '" + again.string() + "'";
    // The duration is recorded in the test report and not checked.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    RecordProperty("generator_seconds", std::to_string(took.count()));
    for (const SoundEntry& entry : manifest.entries()) {
        const std::string built = readFile(kSounds / entry.path);
        // Two unreadable files would both read as empty and compare equal, so the built one must
        // have content first.
        EXPECT_FALSE(built.empty()) << entry.path;
        EXPECT_TRUE(readFile(again / entry.path) == built) << entry.path << " differs between two runs";
    }
    fs::remove_all(again);
}

} // namespace
