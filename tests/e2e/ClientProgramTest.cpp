// The client program from its splash to the lobby and back, against a real sandbox server.

#include "E2eFixture.h"

#include "lobby/SceneLogin.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <tuple>
#include <vector>

namespace e2e {
namespace {

using ::testing::HasSubstr;
using Json = LumoraClient::Json;
using PacketId = std::tuple<int, int, int>; // id1, id2, code

// Seconds allowed for a change of scene, well above the ten that a wait gets by default.
constexpr double kSceneTimeout = 30;

// Reduces the answer to a "sent" command to its packet identities, in the order reported. An
// answer without packets gives an empty list.
std::vector<PacketId> packetIds(const Json& sentAnswer) {
    std::vector<PacketId> ids;
    for (const Json& packet : sentAnswer.value("packets", Json::array())) {
        ids.emplace_back(packet["id1"].get<int>(), packet["id2"].get<int>(), packet["code"].get<int>());
    }
    return ids;
}

// `wanted` appears in `all` in this order, perhaps with others between.
bool inOrder(const std::vector<PacketId>& all, const std::vector<PacketId>& wanted) {
    // `next` counts the wanted packets found so far, and each packet can match only one of them.
    // Wanting the same id twice therefore needs two such packets: A, B, A satisfies A, A, but A, B
    // does not.
    size_t next = 0;
    for (const PacketId& id : all) {
        if (next < wanted.size() && id == wanted[next])
            ++next;
    }
    return next == wanted.size();
}

std::string hexOf(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Read as unsigned, since a negative char would index before the digits. The high half comes
    // first: "h" is 0x68 and becomes "68".
    for (const unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0f];
    }
    return hex;
}

// Adds the two starting points the tests need: a client that has arrived in the lobby, and a data
// folder that already holds an account.
class ClientProgram : public E2eFixture {
protected:
    void reachLobby(LumoraClient& client) {
        // The login scene is awaited first, so a client that skipped it would fail here and not
        // pass unnoticed.
        must(client, {{"cmd", "wait"}, {"scene", "SceneLogin"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    }

    // What a player leaves behind after an accepted account login, as the client keeps it.
    void saveAccount(const std::string& account, const std::string& password) {
        // Uses the engine's own settings code inside the test process, on the folder the client
        // will be given. It has to run before the client starts, and closes the settings so that
        // the client opens them afresh.
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(setup().dataDir);
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_TRUE(files.ensureWritablePath());
        ASSERT_TRUE(engine::UserDefault::getInstance().open());
        SceneLogin::saveLogin(account, password);
        engine::UserDefault::getInstance().close();
    }
};

TEST_F(ClientProgram, FirstStartLogsInByDeviceAndOpensTheLobby) {
    LumoraClient client(setup());
    EXPECT_EQ(must(client, {{"cmd", "scene"}})["scene"], "SceneSplash");
    must(client, {{"cmd", "wait"}, {"scene", "SceneLogin"}, {"timeout", kSceneTimeout}});
    const std::string shot = folder / "login.png";
    must(client, {{"cmd", "screenshot"}, {"path", shot}});
    expectPicture(shot, 640, 960);

    must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
    EXPECT_EQ(must(client, {{"cmd", "scene"}})["scene"], "SceneLobby");
    // These five must come in this order, though other packets may lie between them. The first has
    // code 0, where an account login sends code 1.
    const std::vector<PacketId> sent = packetIds(must(client, {{"cmd", "sent"}}));
    EXPECT_TRUE(inOrder(sent, {{1, 1, 0}, {2, 1, 0}, {4, 3, 0}, {16, 1, 80}, {13, 1, 0}}))
        << must(client, {{"cmd", "dump"}});
    // Asking empties the list, so a second question straight after the first finds nothing.
    EXPECT_TRUE(packetIds(must(client, {{"cmd", "sent"}})).empty()) << "sent reports each packet once";

    const Json account = must(client, {{"cmd", "settings"}, {"key", "lastEmail"}})["value"];
    ASSERT_TRUE(account.is_string());
    const std::string identity = account.get<std::string>();
    // A login by device is kept under a made identity of 32 hexadecimal digits in place of an
    // e-mail address, with an empty password.
    EXPECT_EQ(identity.size(), 32u) << identity;
    EXPECT_TRUE(std::all_of(identity.begin(), identity.end(), [](unsigned char c) { return std::isxdigit(c); }))
        << identity;
    EXPECT_EQ(must(client, {{"cmd", "settings"}, {"key", "passWord"}})["value"], "");
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(ClientProgram, RefusedAccountLoginShowsWhyAndKeepsThePasswordOutOfTheRecording) {
    // Saved before the client is started, so that it finds the account and logs in without any
    // input.
    saveAccount("nobody@example.com", "hunter22");
    LumoraClient::Setup recorded = setup();
    const std::string recording = folder / "packets.jsonl";
    recorded.extraArgs = {"--record", recording};
    LumoraClient client(recorded);
    const std::string refused = text("login_account_not_exist");
    // The waits below compare the label with this text, and an empty one would prove nothing about
    // a refusal.
    ASSERT_FALSE(refused.empty());

    // The saved account logs in by itself and is refused.
    must(client, {{"cmd", "wait"}, {"target", "Label"}, {"text", refused}, {"timeout", kSceneTimeout}});
    const Json label = findByName(must(client, {{"cmd", "dump"}})["root"], "Label").value_or(Json());
    EXPECT_EQ(label.value("text", ""), refused) << label;

    // Typed over the filled fields, then refused again.
    must(client, {{"cmd", "type"}, {"target", "TextFieldAccount"}, {"text", "stranger@example.com"}, {"clear", true}});
    must(client, {{"cmd", "type"}, {"target", "TextFieldPassword"}, {"text", "secret99"}, {"clear", true}});
    const Json fields = must(client, {{"cmd", "dump"}, {"target", "Frame"}})["root"];
    EXPECT_EQ(findByName(fields, "TextFieldAccount").value_or(Json()).value("text", ""), "stranger@example.com");
    // The dump shows one star for each character, so the eight of "secret99" give eight stars.
    EXPECT_EQ(findByName(fields, "TextFieldPassword").value_or(Json()).value("text", ""), "********");
    must(client, {{"cmd", "tap"}, {"target", "BtnAccountLogin"}});
    // The old refusal has to be gone once the button is tapped; otherwise the next wait would be
    // met at once by the first refusal, without a second answer from the server.
    EXPECT_NE(findByName(must(client, {{"cmd", "dump"}})["root"], "Label").value_or(Json()).value("text", ""), refused);
    must(client, {{"cmd", "wait"}, {"target", "Label"}, {"text", refused}, {"timeout", kSceneTimeout}});
    EXPECT_EQ(must(client, {{"cmd", "scene"}})["scene"], "SceneLogin");
    // Two account logins: one by the saved account, one with the typed fields.
    EXPECT_TRUE(inOrder(packetIds(must(client, {{"cmd", "sent"}})), {{1, 1, 1}, {1, 1, 1}}));
    // The client ends before its recording is read, so the file is complete.
    EXPECT_EQ(client.quit(), 0);

    std::ifstream lines(recording);
    std::string line;
    int loginRequests = 0;
    int refusals = 0;
    while (std::getline(lines, line)) {
        // With exceptions switched off, a damaged line yields a value that is not an object, and
        // the next check reports that line.
        const Json packet = Json::parse(line, nullptr, false);
        ASSERT_TRUE(packet.is_object()) << line;
        // Payload bytes would appear as hexadecimal digits, so the password is looked for in that
        // form: "hunter22" would read 68756e7465723232.
        EXPECT_THAT(line, ::testing::Not(HasSubstr(hexOf("hunter22"))));
        EXPECT_THAT(line, ::testing::Not(HasSubstr(hexOf("secret99"))));
        // Typed, as the driver's command kept for a replay.
        EXPECT_THAT(line, ::testing::Not(HasSubstr("secret99")));
        // Besides packets, a recording has its start, connection events, commands and end.
        const std::string direction = packet.value("direction", "");
        // The direction is tested first because lines that are not packets need not have ids, and
        // reading a missing key of a constant object is not allowed.
        const bool loginRequest = direction == "sent" && packet["id1"] == 1 && packet["id2"] == 1;
        if (loginRequest) {
            ++loginRequests;
            EXPECT_EQ(packet.value("redacted", ""), "password") << line;
        }
        if (direction == "received" && packet["id1"] == 1 && packet["id2"] == 2 && packet["code"] == 4)
            ++refusals;
    }
    // The counts also guard the loop above: with an empty recording, its checks would pass without
    // having looked at anything.
    EXPECT_EQ(loginRequests, 2);
    EXPECT_EQ(refusals, 2);
}

TEST_F(ClientProgram, LosingTheServerInTheLobbyBringsTheLoginSceneWithItsReason) {
    LumoraClient client(setup());
    reachLobby(client);
    // Stopped only after the lobby is reached, so the client loses a working connection and does
    // not merely fail to make one.
    server.stop();
    must(client, {{"cmd", "wait"}, {"scene", "SceneLogin"}, {"timeout", kSceneTimeout}});
    // The login scene is already there, so its reason gets only 5 s to appear.
    must(client, {{"cmd", "wait"}, {"target", "Label"}, {"text", text("common_disconnect")}, {"timeout", 5}});
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(ClientProgram, CommandsThatFailAreAnsweredAndTheClientGoesOn) {
    struct Case {
        std::string line;
        std::string error;
    };
    // Each line is sent as it stands, since some are not valid JSON, and is paired with a part of
    // the error it must bring.
    const Case cases[] = {
        {"not json", "one JSON object"},
        {"[1, 2]", "one JSON object"},
        {R"({"cmd": "fly"})", "unknown command"},
        {R"({"cmd": "tap", "target": "NoSuchNode"})", "no node"},
        {R"({"cmd": "tap", "target": {"x": 1}})", "name path or a point"},
        {R"({"cmd": "drag", "from": [1, 1], "to": [2, 2], "steps": 0})", "steps"},
        {R"({"cmd": "type", "target": [10, 10], "text": "a"})", "not a text field"},
        {R"({"cmd": "advance", "seconds": "soon"})", "seconds"},
        {R"({"cmd": "wait", "scene": "SceneLobby", "idle": true})", "exactly one"},
        {R"({"cmd": "wait", "scene": "SceneNowhere", "timeout": 0.5})", "timed out"},
        {R"({"cmd": "settings"})", "key"},
        {R"({"cmd": "screenshot", "path": ")" + (folder / "no/such/folder/shot.png") + R"("})", "no/such/folder"},
    };
    LumoraClient client(setup());
    for (const Case& c : cases) {
        const Json answer = client.sendLine(c.line);
        // The default is true, so an answer that lacks "ok" fails the check as well.
        EXPECT_EQ(answer.value("ok", true), false) << c.line;
        EXPECT_THAT(answer.value("error", ""), HasSubstr(c.error)) << c.line;
    }
    // Still the first scene: none of the refused commands carried the client further, and it goes
    // on answering.
    EXPECT_EQ(must(client, {{"cmd", "scene"}})["scene"], "SceneSplash");
    EXPECT_EQ(client.quit(), 0);
}

// A field's text in a dump is what was typed, masked in a password field, never the blinking
// caret; the hint comes apart as the placeholder.
TEST_F(ClientProgram, ATextFieldDumpsWhatWasTypedApartFromItsCaretAndPlaceholder) {
    LumoraClient::Setup offline = setup();
    offline.serverPort = 1; // the login fails, so the login scene stays
    LumoraClient client(offline);
    must(client, {{"cmd", "wait"}, {"scene", "SceneLogin"}, {"timeout", kSceneTimeout}});
    // Takes a new dump at each call, because the text is checked again after time has passed.
    const auto field = [&](const char* name) { return must(client, {{"cmd", "dump"}, {"target", name}})["root"]; };

    const Json account = field("TextFieldAccount");
    EXPECT_EQ(account["text"], "");
    EXPECT_EQ(account["placeholder"], "E-mail address");

    must(client, {{"cmd", "type"}, {"target", "TextFieldPassword"}, {"text", "abc"}});
    must(client, {{"cmd", "tap"}, {"target", "TextFieldPassword"}}); // attached: the caret blinks
    // Looks at two moments half a second apart, as a caret that comes and goes could be missed at
    // one. The three stars stand for "abc".
    for (const double seconds : {0.0, 0.5}) {
        must(client, {{"cmd", "advance"}, {"seconds", seconds}});
        EXPECT_EQ(field("TextFieldPassword")["text"], "***") << "after " << seconds << " s";
    }
    EXPECT_EQ(client.quit(), 0);
}

// Mistakes a script makes are refused by name, so that none of them silently does something
// else (a misspelt "timeout" would wait the default ten seconds).
TEST_F(ClientProgram, TheDriverRefusesAMistakeByName) {
    struct Case {
        std::string line;
        std::string error;
    };
    // The points lie just outside the 640 by 960 screen: 641 is one too far, -1 one too little.
    // The last line is 15 characters long, so the error is at column 16, where the closing brace
    // is missing.
    const Case cases[] = {
        {R"({"cmd": "wait", "scene": "SceneLogin", "timout": 1})", R"(unknown key "timout" for wait)"},
        {R"({"cmd": "scene", "verbose": true})", R"(unknown key "verbose" for scene (it takes none))"},
        {R"({"cmd": "advance"})", R"("seconds" is missing)"},
        {R"({"cmd": "tap", "target": [641, 10]})", "[641, 10] is off the screen"},
        {R"({"cmd": "tap", "target": [10, -1]})", "[10, -1] is off the screen"},
        {R"({"cmd": "tap", "target": "NoSuchNode"})", R"(no node "NoSuchNode" in SceneLobby)"},
        {R"({"cmd": "dump", "target": "NoSuchNode"})", R"(no node "NoSuchNode" in SceneLobby)"},
        {R"({"cmd": "tap", "target": "UserInfo/BtnClose"})", R"("UserInfo/BtnClose" is hidden in SceneLobby)"},
        {R"({"cmd": "scene")", "at line 1, column 16"},
    };
    LumoraClient client(setup());
    // Several of the expected errors name SceneLobby, so the client must be there before the first
    // command.
    reachLobby(client);
    for (const Case& c : cases) {
        const Json answer = client.sendLine(c.line);
        EXPECT_EQ(answer.value("ok", true), false) << c.line;
        EXPECT_THAT(answer.value("error", ""), HasSubstr(c.error)) << c.line;
    }
    // The limits themselves belong to the screen, so 640 is accepted where 641 was refused.
    EXPECT_EQ(must(client, {{"cmd", "tap"}, {"target", Json::array({640, 960})}})["at"], Json::array({640, 960}))
        << "the far corner is still on the screen";
    EXPECT_EQ(client.quit(), 0);
}

} // namespace
} // namespace e2e
