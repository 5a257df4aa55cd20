/*
 * Exercises the audio backend with real files and compares what it reports with the mixer's own
 * state. The fixture selects the dummy driver, points the file search at the generated sounds and
 * creates a backend per test. Playback runs in real time, so the known clip lengths decide what
 * must have ended and what must still play. The last test goes without the fixture and makes
 * creation fail, capturing standard error to see that nothing is printed.
 */
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/io/FileUtils.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The window's sound backend on SDL's dummy driver, which plays in real time into nothing,
// and without a sound device.
namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::FileUtils;
using engine::SdlMixerAudioBackend;
using namespace std::chrono_literals;

constexpr const char* kShort = "Sound/sfx_ui_buttons.mp3"; // 0.08 s
constexpr const char* kLong = "Sound/Prize_Big.mp3";       // 2.2 s
constexpr const char* kLoop = "Sound/Roulette_WheelSpin.mp3";

// Channel -1 asks SDL_mixer for the number of channels playing.
int playingEffects() { return Mix_Playing(-1); }

// The mixer volume of every channel that plays now.
std::vector<int> playingVolumes() {
    std::vector<int> volumes;
    // An argument of -1 asks for the channel count, and below for a volume, without changing it.
    // The result is in channel order.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel))
            volumes.push_back(Mix_Volume(channel, -1));
    }
    return volumes;
}

class SdlMixerBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // Driver and search path are set before the backend is created, as creation opens the
        // device and the tests name sounds relative to that path.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::getInstance().setSearchPaths({LUMORA_SOUND_ROOT});
        std::string error;
        audio = SdlMixerAudioBackend::create(error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override {
        // The backend is destroyed before the settings it was created under are undone.
        audio.reset();
        FileUtils::getInstance().setSearchPaths({});
        unsetenv("SDL_AUDIODRIVER");
    }

    // Whether the music still plays after this long, checked often enough to see it end.
    bool musicPlaysAfter(std::chrono::milliseconds wait) {
        // Returns as soon as the music ends, so the wait is an upper limit when an end is expected
        // and is spent in full when the music goes on.
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            if (!audio->isBackgroundMusicPlaying())
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return audio->isBackgroundMusicPlaying();
    }

    std::unique_ptr<AudioEngine> audio;
};

TEST_F(SdlMixerBackend, MusicPlaysOnceOrLoopsUntilStopped) {
    audio->playBackgroundMusic(kShort, false);
    EXPECT_FALSE(musicPlaysAfter(1s)) << "played once, it ends";

    // 500 ms is about six times the clip's 0.08 s, so music that still plays then must have
    // started over.
    audio->playBackgroundMusic(kShort, true);
    EXPECT_TRUE(musicPlaysAfter(500ms)) << "a loop goes on past its length";
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("Sound/none.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a missing file plays nothing";
}

TEST_F(SdlMixerBackend, EffectsPlayTogetherAndStopByTheirOwnIds) {
    // One sound loops and the other lasts 2.2 s, so neither can end by itself during the checks
    // that follow.
    const int wheel = audio->playEffect(kLoop, true, 1, 0, 1);
    const int prize = audio->playEffect(kLong, false, 1, 0, 1);
    EXPECT_GT(wheel, 0);
    EXPECT_GT(prize, 0);
    EXPECT_NE(wheel, prize);
    EXPECT_EQ(playingEffects(), 2);

    audio->stopEffect(wheel);
    EXPECT_EQ(playingEffects(), 1) << "only the wheel stops";
    audio->stopEffect(wheel);
    EXPECT_EQ(playingEffects(), 1) << "an id that ended stops nothing, even when its channel is reused";

    EXPECT_EQ(audio->playEffect("Sound/none.mp3", false, 1, 0, 1), -1);
    audio->stopAllEffects();
    EXPECT_EQ(playingEffects(), 0);
}

TEST_F(SdlMixerBackend, VolumesApplyAtOnceToWhatIsPlaying) {
    audio->playBackgroundMusic(kLoop, true);
    audio->playEffect(kLoop, true, 1, 0, 0.5f);
    audio->playEffect(kLoop, true, 1, 0, 1);

    audio->setBackgroundMusicVolume(0.3f);
    audio->setEffectsVolume(0.5f);
    // SDL_mixer's full volume is 128: 0.3 of it is 38.4, stored as 38. For the effects, 128 x 0.5
    // x 0.5 is 32 and 128 x 0.5 x 1 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32, 64})) << "the effects volume times each sound's gain";

    // Volume zero silences the effects but does not stop them, so both channels are still listed.
    audio->setEffectsVolume(0);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{0, 0}));
    audio->playEffect(kLoop, true, 1, 0, 1);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{0, 0, 0})) << "a new effect starts at the set volume";
}

TEST_F(SdlMixerBackend, ARealFileBelowTheResourcesTakesThePlaceholdersPlace) {
    char pattern[] = "/tmp/lumora-res-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path res = pattern;
    fs::create_directories(res / "Sound");
    // The long sound is stored under the short one's name, so playing time alone tells which file
    // was found.
    fs::copy_file(fs::path(LUMORA_SOUND_ROOT) / kLong, res / kShort);
    // The order matters: the directory with the replacement comes first and the generated sounds
    // serve as fallback.
    FileUtils::getInstance().setSearchPaths({res.string(), LUMORA_SOUND_ROOT});

    audio->playBackgroundMusic(kShort, false);
    EXPECT_TRUE(musicPlaysAfter(500ms)) << "the 2.2 s file below the resources plays, not the 0.08 s placeholder";
    audio->stopBackgroundMusic();
    fs::remove_all(res);
}

// Standard error of this process while it lives, read back at the end.
class StandardErrorCapture {
public:
    // The redirection is made on the file descriptor, so it also catches libraries that write to
    // it directly. Flushing first sends text already buffered to the old target, and the duplicate
    // keeps that target for restoring.
    StandardErrorCapture() : _file(std::tmpfile()) {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        dup2(fileno(_file), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        restore();
        std::fclose(_file);
    }
    std::string text() {
        // Capturing ends here: the flush inside restore() still goes to the file, and later output
        // goes to the real standard error again. The file has to be rewound because writing left
        // its position at the end.
        restore();
        std::string text;
        std::rewind(_file);
        // The character is held as int so that EOF stays distinct from a byte of value 255.
        for (int c; (c = std::fgetc(_file)) != EOF;)
            text += char(c);
        return text;
    }

private:
    void restore() {
        // A negative descriptor means that the output is already restored, so the destructor can
        // call this again after text().
        if (_saved < 0)
            return;
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }

    std::FILE* _file;
    int _saved = -1;
};

TEST(SdlMixerBackendWithoutDevice, GivesNoBackendAndTheReasonAndWritesNothing) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* reason;
    };
    // The reason is a piece of text that the error must contain, not the whole message.
    const Case cases[] = {
        {"a driver that does not exist", {{"SDL_AUDIODRIVER", "nosuchdriver"}}, "nosuchdriver"},
        // What a machine without a sound card meets; ALSA lists its every failed step itself.
        {"an ALSA card that does not exist", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}}, "ALSA"},
    };
    for (const Case& c : cases) {
        // The variables have to be in place before create() is called, since that is where the
        // driver is chosen.
        for (const auto& [name, value] : c.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::string error;
        StandardErrorCapture written;
        const std::unique_ptr<AudioEngine> audio = SdlMixerAudioBackend::create(error);
        EXPECT_EQ(audio, nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(written.text(), "") << c.name;
        // Cleared after each case so that neither the driver nor the card name carries over into
        // the next one.
        for (const auto& entry : c.environment)
            unsetenv(entry.first.c_str());
    }
}

} // namespace
