/*
 * Checks the records kept by RecordingAudioBackend and its place as the installed AudioEngine.
 * Sounds are started either through AudioEngine or on the recorder directly, since both lead to
 * the same object, and the records are then read back. That object is shared by the whole process,
 * so each test installs a backend before its first check and does not see what earlier tests
 * played.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::AudioEngine;
using engine::RecordingAudioBackend;
using Sound = engine::RecordingAudioBackend::StartedSound;

namespace {

// The three numbers stand in the order of playEffect's own arguments, pitch, pan, gain, so a call
// and its expected record can be read side by side.
void expectSound(const Sound& sound, const std::string& file, bool loop, float pitch, float pan, float gain,
                 bool isMusic) {
    EXPECT_EQ(sound.file, file);
    EXPECT_EQ(sound.loop, loop);
    EXPECT_FLOAT_EQ(sound.pitch, pitch);
    EXPECT_FLOAT_EQ(sound.pan, pan);
    EXPECT_FLOAT_EQ(sound.gain, gain);
    EXPECT_EQ(sound.isMusic, isMusic);
}

TEST(RecordingAudioBackend, IsTheBackendUntilAnotherIsInstalled) {
    // Installing null has to leave a recording backend in place, because getInstance gives a
    // reference and must have an object to refer to.
    AudioEngine::install(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&AudioEngine::getInstance()), nullptr);
    RecordingAudioBackend& fresh = RecordingAudioBackend::install();
    EXPECT_EQ(&AudioEngine::getInstance(), &fresh);
}

TEST(RecordingAudioBackend, RecordsEffectsWithTheirParametersAndIds) {
    RecordingAudioBackend& recorder = RecordingAudioBackend::install();
    AudioEngine& audio = AudioEngine::getInstance();

    audio.preloadEffect("Sound/Chips_PickUp.mp3");
    // Only the file is given, so the record must show the defaults: no loop, pitch 1, pan 0, gain
    // 1.
    const int once = audio.playEffect("Sound/sfx_ui_popup.mp3");
    const int spin = audio.playEffect("Sound/Roulette_WheelSpin.mp3", true, 0.5f, -1.0f, 0.25f);
    audio.stopEffect(spin);
    // Stopping everything is counted on its own and adds nothing to stoppedIds, which holds only
    // spin.
    audio.stopAllEffects();
    audio.unloadEffect("Sound/Chips_PickUp.mp3");

    EXPECT_GT(once, 0);
    EXPECT_GT(spin, once);
    // Stopped effects stay in the list, as it records what was started and not what is playing.
    ASSERT_EQ(recorder.effects().size(), 2u);
    expectSound(recorder.effects()[0], "Sound/sfx_ui_popup.mp3", false, 1, 0, 1, false);
    expectSound(recorder.effects()[1], "Sound/Roulette_WheelSpin.mp3", true, 0.5f, -1, 0.25f, false);
    EXPECT_EQ(recorder.effects()[0].id, once);
    EXPECT_EQ(recorder.effects()[1].id, spin);
    EXPECT_EQ(recorder.stoppedIds(), std::vector<int>{spin});
    EXPECT_EQ(recorder.stopAllCount(), 1);
    EXPECT_EQ(recorder.preloads(), std::vector<std::string>{"Sound/Chips_PickUp.mp3"});
    EXPECT_EQ(recorder.unloads(), std::vector<std::string>{"Sound/Chips_PickUp.mp3"});
}

TEST(RecordingAudioBackend, TakeStartedHandsOverWhatStartedSinceTheLastTake) {
    RecordingAudioBackend& recorder = RecordingAudioBackend::install();
    recorder.playEffect("a.mp3");
    recorder.playBackgroundMusic("Sound/music_lobby.mp3", true);
    recorder.playEffect("b.mp3");

    // Effects and music come out in one list, in the order they started.
    const std::vector<Sound> first = recorder.takeStarted();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].file, "a.mp3");
    expectSound(first[1], "Sound/music_lobby.mp3", true, 1, 0, 1, true);
    EXPECT_EQ(first[2].file, "b.mp3");
    EXPECT_TRUE(recorder.takeStarted().empty());

    recorder.playEffect("c.mp3");
    const std::vector<Sound> second = recorder.takeStarted();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].file, "c.mp3");
    // Taking the sounds does not remove them from effects(), which still holds a, b and c; the
    // music is not counted there.
    EXPECT_EQ(recorder.effects().size(), 3u);
}

TEST(RecordingAudioBackend, TracksTheMusicPlayingNow) {
    RecordingAudioBackend& recorder = RecordingAudioBackend::install();
    EXPECT_FALSE(recorder.isBackgroundMusicPlaying());
    recorder.playBackgroundMusic("Sound/music_lobby.mp3", true);
    EXPECT_TRUE(recorder.isBackgroundMusicPlaying());
    EXPECT_EQ(recorder.music(), "Sound/music_lobby.mp3");
    EXPECT_TRUE(recorder.isMusicLooping());
    recorder.stopBackgroundMusic();
    EXPECT_FALSE(recorder.isBackgroundMusicPlaying());
    // Stopping clears the name too, so music() tells what is playing now and not what was played
    // last.
    EXPECT_EQ(recorder.music(), "");
}

TEST(RecordingAudioBackend, VolumesStayBetweenZeroAndOne) {
    // Each pair is the volume given and the one kept: -0.5 becomes 0 and 7 becomes 1. NaN needs
    // care because its ordered comparisons are all false, so it can slip through a clamp built
    // from them; it must end as 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {7, 1}, {std::nanf(""), 0}};
    AudioEngine& audio = RecordingAudioBackend::install();
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        audio.setBackgroundMusicVolume(given);
        audio.setEffectsVolume(given);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), kept);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), kept);
    }
}

} // namespace
