// The replay harness as a tester meets it: recordings it refuses, the first difference it
// names when the client no longer does what it did, and a recording made here replaying.

#include "ChildProcess.h"
#include "LumoraClient.h"
#include "ProgramOptions.h"
#include "TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lines = std::vector<Json>;
using ::testing::HasSubstr;

// The limit for one replay, two minutes.
constexpr int kReplayMs = 120000;

// A file that cannot be opened gives an empty string, so it shows up as missing text in the
// caller's checks.
std::string textOf(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Expects one JSON value per line; Json::parse throws on a blank or malformed one. A file that
// cannot be opened gives no lines.
Lines linesOf(const std::string& path) {
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

// Absent fields fall back to "" and 0, so lines of other kinds simply do not match instead of
// throwing.
bool isPacket(const Json& line, const char* direction, int id1, int id2) {
    return line.value("direction", "") == direction && line.value("id1", 0) == id1 && line.value("id2", 0) == id2;
}

// The key is checked first because operator[] on a const Json requires it to exist. A command
// without a target compares as null and does not match.
bool isTap(const Json& line, const char* target) {
    return line.contains("command") && line["command"].value("target", Json()) == target;
}

// Returns a reference into lines so that callers can edit the line in place; it holds only until
// lines grows or shrinks. Without a match it records a failure and gives the last line so that the
// caller can go on, which means lines must not be empty.
Json& first(Lines& lines, const std::function<bool(const Json&)>& matches) {
    for (Json& line : lines) {
        if (matches(line))
            return line;
    }
    ADD_FAILURE() << "the session has no such line";
    return lines.back();
}

class ReplayHarness : public ::testing::Test {
protected:
    struct Outcome {
        int status = -1;
        std::string errors;
    };

    // Runs the client as a process of its own. Each replay writes its errors to a newly numbered
    // file, so a test that replays many times never reads the text of an earlier run. The file is
    // read only after the wait.
    Outcome replay(const std::string& path) {
        const std::string errors = folder / ("errors-" + std::to_string(++_replays) + ".txt");
        e2e::ChildProcess process({LUMORA_CLIENT_PROGRAM, {"--replay", path}, {}, errors});
        Outcome outcome;
        outcome.status = process.wait(kReplayMs);
        outcome.errors = textOf(errors);
        return outcome;
    }

    // Each call overwrites the same session.jsonl, which is the name the refusal test looks for in
    // the message. No lines at all make an empty file.
    Outcome replay(const Lines& lines) {
        const std::string path = folder / "session.jsonl";
        std::ofstream out(path);
        for (const Json& line : lines)
            out << line.dump() << '\n';
        // Flushes the buffered lines to disk before another process opens the file.
        out.close();
        return replay(path);
    }

    test_support::TemporaryFolder folder{"lumora-replay"};
    int _replays = 0;
    // Stays unchanged; the tests alter copies of it.
    const Lines session = linesOf(LUMORA_REPLAY_SESSIONS "/videopoker.jsonl");
};

// One way to spoil a good recording. The change edits a copy of the session, every string in says
// must then appear in the errors, and what names the case when a check fails.
struct Tampering {
    const char* what;
    std::function<void(Lines&)> change;
    // What the one line on standard error has to say.
    std::vector<std::string> says;
};

// These spoil the form of the recording, so it is refused with the file's name. The cases in
// kDiverging leave the form intact and alter what was recorded, so the replay runs until something
// differs.
const Tampering kRefused[] = {
    {"a recording from before replays, without its start line",
     [](Lines& lines) { lines.erase(lines.begin()); },
     {"has no start line", "record it again"}},
    {"a newer format",
     [](Lines& lines) { lines.front()["recording"] = 2; },
     {"is in recording format 2, and this lumora reads format 1"}},
    {"a start line of the wrong shape",
     [](Lines& lines) { lines.front()["seed"] = "noon"; },
     {"has a start line that is not one of a recording"}},
    {"a session in real time",
     [](Lines& lines) { lines.front()["virtualTime"] = false; },
     {"was recorded in real time"}},
    {"a session that began with saved settings",
     [](Lines& lines) { lines.front()["freshData"] = false; },
     {"held settings already", "new --data-dir"}},
    {"a session the driver did not end", [](Lines& lines) { lines.pop_back(); }, {"has no end line"}},
    {"two sessions in one file",
     [](Lines& lines) {
         // Copied first because a vector must not be given a range of its own elements to insert:
         // growing would invalidate the iterators.
         const Lines again = lines;
         lines.insert(lines.end(), again.begin(), again.end());
     },
     {"a second session follows the first"}},
    {"an empty file", [](Lines& lines) { lines.clear(); }, {"is empty"}},
    {"a line after the end",
     [](Lines& lines) { lines.push_back(lines[2]); },
     {"a line follows the end of the session"}},
    {"a line that is no event",
     [](Lines& lines) {
         // Three lines stay ahead of it, so it becomes the fourth, which the message gives as
         // ":4:" counting from 1.
         lines.insert(lines.begin() + 3, Json{{"time", 3.0}, {"connection", 1}});
     },
     {":4: not an event of a recording"}},
};

const Tampering kDiverging[] = {
    {"another hand dealt",
     [](Lines& lines) {
         Json& deal = first(lines, [](const Json& line) { return isPacket(line, "received", 8, 2); });
         // The body ends with the last card's byte: made the two of diamonds, or of clubs if it was that.
         std::string body = deal["body"];
         const std::string other = body.substr(body.size() - 2) == "12" ? "22" : "12";
         deal["body"] = body.replace(body.size() - 2, 2, other);
     },
     {R"(before {"cmd":"tap","target":"card_1"})", "SceneVideoPoker shows something else than it did",
      "the first node that differs is SceneVideoPoker/", "/Streachable/card_"}},
    {"a deal whose header's length is not its body's, which the client drops",
     [](Lines& lines) {
         Json& deal = first(lines, [](const Json& line) { return isPacket(line, "received", 8, 2); });
         // The body keeps the recorded hand; being off by one in the length is enough. The
         // difference is noticed before the same tap as with another hand.
         deal["length"] = deal["length"].get<int>() + 1;
     },
     {R"(before {"cmd":"tap","target":"card_1"})", "SceneVideoPoker shows something else than it did"}},
    {"another body sent",
     [](Lines& lines) {
         Json& hold = first(lines, [](const Json& line) { return isPacket(line, "sent", 8, 3); });
         std::string body = hold["body"];
         // Picks a digit that differs from the recorded one whatever it was, and leaves the body's
         // length as it is.
         body.back() = body.back() == '1' ? '0' : '1';
         hold["body"] = body;
     },
     {"the client sent 8/3 code 0", "with another body than sent 8/3 code 0", "on)"}},
    {"a packet the recording does not have",
     [](Lines& lines) { std::erase_if(lines, [](const Json& line) { return isPacket(line, "sent", 8, 3); }); },
     {"the client sent 8/3 code 0", "the recording has sent 7/6 code 0"}},
    {"a packet sent later than recorded",
     [](Lines& lines) {
         // Drawn at the frame of the deal, before any card could be held.
         const Json deal = first(lines, [](const Json& line) { return isPacket(line, "sent", 8, 1); });
         // Only the time changes, and the line keeps its place in the file. The client still sends
         // the packet when it did before, which is now too late.
         first(lines, [](const Json& line) { return isPacket(line, "sent", 8, 3); })["time"] = deal["time"];
     },
     {"the client had not done what the recording has: sent 8/3 code 0 at "}},
    {"a tap that misses",
     [](Lines& lines) {
         first(lines, [](const Json& line) { return isTap(line, "card_1"); })["command"]["target"] = "card_9";
     },
     {R"({"cmd":"tap","target":"card_9"})", "failed in the replay", "card_9"}},
    {"another final scene",
     [](Lines& lines) {
         // Everything before the last line is untouched, so the replay gets through the whole
         // session and the difference is reported at its end.
         lines.back()["hash"] = "0000000000000000";
         lines.back()["nodes"] = "00000000";
     },
     {"at the end, on SceneLobby", "shows something else", "the first node that differs is SceneLobby, now "}},
};

TEST_F(ReplayHarness, RefusesWhatItCannotReplayInOneLineNamingTheFile) {
    for (const Tampering& tampering : kRefused) {
        SCOPED_TRACE(tampering.what);
        // Each case starts from the unspoiled session, so changes do not pile up from one to the
        // next.
        Lines lines = session;
        tampering.change(lines);
        const Outcome outcome = replay(lines);
        EXPECT_EQ(outcome.status, 1);
        // The slash binds tighter than the plus, so the path is joined before the prefix is put in
        // front.
        EXPECT_THAT(outcome.errors, HasSubstr("lumora: " + folder / "session.jsonl"));
        for (const std::string& part : tampering.says)
            EXPECT_THAT(outcome.errors, HasSubstr(part));
    }
}

TEST_F(ReplayHarness, ADivergingClientFailsWithItsFirstDifference) {
    for (const Tampering& tampering : kDiverging) {
        SCOPED_TRACE(tampering.what);
        Lines lines = session;
        tampering.change(lines);
        const Outcome outcome = replay(lines);
        EXPECT_EQ(outcome.status, 1);
        // A refusal ends with status 1 as well, so it is this text that tells a divergence from
        // it.
        EXPECT_THAT(outcome.errors, HasSubstr("the replay differs from the recording"));
        for (const std::string& part : tampering.says)
            EXPECT_THAT(outcome.errors, HasSubstr(part));
    }
}

// No server to reach: the connection fails, the player types an account and a password, and
// the session still replays, with the password's length kept but not its letters.
TEST_F(ReplayHarness, ASessionRecordedHereReplaysAndKeepsNoTypedPassword) {
    const std::string recording = folder / "typed.jsonl";
    e2e::LumoraClient::Setup setup;
    // A new folder, since a recording that began with saved settings would be refused on replay.
    setup.dataDir = folder / "data";
    setup.serverPort = 1;
    setup.extraArgs = {"--headless", "--record", recording};
    {
        e2e::LumoraClient client(setup);
        // An answer without "ok" counts as a failure. The check does not stop the test, so later
        // commands are still sent and the client still gets its quit.
        const auto must = [&client](const Json& command) {
            const Json answer = client.send(command);
            EXPECT_TRUE(answer.value("ok", false)) << command.dump() << ": " << answer.dump();
        };
        must({{"cmd", "wait"}, {"scene", "SceneLogin"}, {"timeout", 30}});
        must({{"cmd", "wait"}, {"idle", true}, {"timeout", 30}});
        must({{"cmd", "type"}, {"target", "TextFieldAccount"}, {"text", "someone@example.org"}, {"clear", true}});
        must({{"cmd", "type"}, {"target", "TextFieldPassword"}, {"text", "secret99"}, {"clear", true}});
        must({{"cmd", "advance"}, {"seconds", 1}});
        // The session has to be ended properly, because a recording without an end line cannot be
        // replayed. Leaving the block then destroys the client before its recording is read.
        EXPECT_EQ(client.quit(), 0);
    }
    const std::string text = textOf(recording);
    EXPECT_THAT(text, Not(HasSubstr("secret99")));
    // One x for each of the eight characters of "secret99".
    EXPECT_THAT(text, HasSubstr(R"("text":"xxxxxxxx")"));
    EXPECT_THAT(text, HasSubstr("someone@example.org"));
    EXPECT_THAT(text, HasSubstr(R"("error":"connection failure")"));

    const Outcome outcome = replay(recording);
    // Status 0 means the replay found no difference, even with the password masked in the
    // recording.
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
}

// A replay sets these itself from the recording; given too, they would only be ignored.
TEST(ReplayOptions, ReplayTakesNoOptionItSetsItself) {
    const std::vector<std::vector<std::string>> conflicts = {
        {"--control", "stdio"},      {"--lang", "cn"}, {"--server-ip", "ws://127.0.0.1"}, {"--data-dir", "/tmp/d"},
        {"--record", "again.jsonl"},
    };
    for (const auto& conflict : conflicts) {
        std::vector<std::string> args = {"lumora", "--replay", "session.jsonl", conflict[0], conflict[1]};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must keep its size and stay alive
        // until parse is done.
        for (std::string& arg : args)
            argv.push_back(arg.data());
        std::string error;
        EXPECT_FALSE(ProgramOptions::parse(static_cast<int>(argv.size()), argv.data(), error)) << conflict[0];
        EXPECT_THAT(error, HasSubstr("--replay takes no " + conflict[0])) << conflict[0];
    }
}

} // namespace
