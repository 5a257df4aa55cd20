// What a player hears, as the driver's "sounds" command reports it, and a window without a
// sound device.

#include "E2eFixture.h"
#include "XvfbDisplay.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
constexpr double kHandTimeout = 20;

class HeardSounds : public E2eFixture {
protected:
    // The sounds started since the previous call, as (file, loop).
    static std::vector<std::pair<std::string, bool>> heard(LumoraClient& client) {
        // A failed answer carries no "sounds", so the list comes back empty; must() has recorded
        // the failure by then but does not end the test.
        std::vector<std::pair<std::string, bool>> sounds;
        for (const Json& sound : must(client, {{"cmd", "sounds"}}).value("sounds", Json::array()))
            sounds.emplace_back(sound.value("file", ""), sound.value("loop", false));
        return sounds;
    }
    // Compares the file alone and ignores the loop flag; an empty list gives false.
    static bool heardAny(const std::vector<std::pair<std::string, bool>>& sounds, const std::set<std::string>& files) {
        return std::any_of(sounds.begin(), sounds.end(), [&](const auto& sound) { return files.count(sound.first); });
    }
    static void tapWhenShown(LumoraClient& client, const std::string& target, double timeout) {
        // The target may not be on the screen yet, so the tap waits for it; after a timeout the
        // tap is still sent.
        must(client, {{"cmd", "wait"}, {"visible", target}, {"timeout", timeout}});
        must(client, {{"cmd", "tap"}, {"target", target}});
    }
};

TEST_F(HeardSounds, TheLobbyLoopsItsMusicAndAVideoPokerHandSoundsItsDealAndResult) {
    LumoraClient client(setup());
    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    const auto lobby = heard(client);
    // The pair has to match in both parts, so the same music started without looping fails.
    EXPECT_NE(std::find(lobby.begin(), lobby.end(), std::pair<std::string, bool>("Sound/music_lobby.mp3", true)),
              lobby.end());

    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    must(client, {{"cmd", "tap"}, {"target", "TileVideoPoker"}});
    tapWhenShown(client, "VideoPoker01", 5);
    must(client, {{"cmd", "wait"}, {"scene", "SceneVideoPoker"}, {"timeout", kSceneTimeout}});
    // The list is dropped on purpose: reading it here keeps the sounds of the lobby and of
    // entering the room out of the deal's count below.
    heard(client);

    tapWhenShown(client, "btnDeal", kSceneTimeout);
    must(client, {{"cmd", "wait"}, {"visible", "btnDraw"}, {"timeout", kHandTimeout}});
    // Waiting for idle as well as for btnDraw lets any flip that starts after the button shows
    // join the count.
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kHandTimeout}});
    const auto deal = heard(client);
    EXPECT_EQ(
        std::count(deal.begin(), deal.end(), std::pair<std::string, bool>("GUI/VideoPoker/Poker_Flip.mp3", false)), 5)
        << "one card turned over for each of the five";

    must(client, {{"cmd", "tap"}, {"target", "btnDraw"}});
    must(client, {{"cmd", "wait"}, {"visible", "btnDeal"}, {"timeout", kHandTimeout}});
    must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kHandTimeout}});
    EXPECT_TRUE(heardAny(heard(client), {"Sound/Prize_NotWinning.mp3", "Sound/Prize_Small.mp3",
                                         "Sound/Prize_Medium.mp3", "Sound/Prize_Big.mp3"}))
        << "the result has its sound, won or not";
    EXPECT_EQ(client.quit(), 0);
}

std::vector<std::string> linesOf(const std::string& file) {
    // A file that cannot be opened gives no lines, which the test below sees as zero lines about
    // sound and fails.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(HeardSounds, AWindowWithoutASoundDeviceSaysSoInOneLineAndPlaysOn) {
    test_support::XvfbDisplay display;
    if (!display.available())
        GTEST_SKIP() << "no display and no Xvfb";
    ASSERT_EQ(display.error(), "");
    // LumoraClient leaves the last Launch field empty, so the process is started directly here,
    // with this file taking its error output and without --headless.
    const std::string errors = folder / "stderr.txt";
    // ALSA with a card no machine has: what a machine without a sound card meets.
    ChildProcess client({LUMORA_CLIENT_PROGRAM,
                         {"--virtual-time", "--control", "stdio", "--lang", "en", "--res", LUMORA_RES_ROOT, "--art",
                          LUMORA_ART_ROOT, "--data-dir", folder / "data", "--server-ip", "ws://127.0.0.1",
                          "--server-port", std::to_string(server.loginPort())},
                         {{"DISPLAY", display.display()}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}},
                         errors});
    ASSERT_TRUE(client.started());
    std::string answer;
    for (const char* command : {R"({"cmd":"advance","seconds":0.5})", R"({"cmd":"sounds"})", R"({"cmd":"quit"})"}) {
        // Each answer is read before the next command goes out. It is searched as text, so
        // "ok":true has to come without a space.
        ASSERT_TRUE(client.writeLine(command));
        ASSERT_TRUE(client.readLine(answer, 60000)) << command;
        EXPECT_NE(answer.find(R"("ok":true)"), std::string::npos) << command << ": " << answer;
    }
    // The program has to end before its error file is read, or late lines could be missing.
    const int status = client.wait(20000);

    // What the program said goes with every failure below, the exit status's too.
    const std::vector<std::string> lines = linesOf(errors);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_EQ(status, 0) << all;
    // Counts lines, not words: "lumora: no sound device (ALSA ...)" would hold both words yet
    // count once, while a further ALSA message on a line of its own would make it 2.
    const auto aboutSound = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("sound") != std::string::npos || line.find("ALSA") != std::string::npos;
    });
    EXPECT_EQ(aboutSound, 1) << all;
    EXPECT_NE(all.find("lumora: no sound device ("), std::string::npos) << all;
    EXPECT_NE(all.find("; playing silently"), std::string::npos) << all;
}

} // namespace
} // namespace e2e
