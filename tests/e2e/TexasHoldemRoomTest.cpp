// Hands of Texas Hold'em from the lobby and back against a real sandbox server and its bots, and
// two clients at one table.

#include "E2eFixture.h"

#include "PB/message.pb.h"
#include "core/Utility.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr double kSceneTimeout = 30;
// Real seconds: the server's bots and timers run on its clock, not the client's.
constexpr double kHandSeconds = 60;

// Takes two hex digits a byte: "0a41" becomes the bytes 0x0A and 0x41. A single digit left over at
// the end is dropped, and empty input gives empty bytes.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The bodies of the packets of one kind in a client's record, in order.
std::vector<std::string> recorded(const std::string& path, const char* direction, int id1, int id2) {
    std::vector<std::string> bodies;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // With exceptions turned off a malformed line comes back as discarded and is skipped. The
        // record may be read while its client is still running, so the last line can be
        // incomplete.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || entry.value("direction", "") != direction || entry.value("id1", 0) != id1 ||
            entry.value("id2", 0) != id2)
            continue;
        bodies.push_back(fromHex(entry.value("body", "")));
    }
    return bodies;
}

// A faster server: bots come and think in a fraction of a real second.
class TexasHoldemRoom : public E2eFixture {
protected:
    TexasHoldemRoom() : E2eFixture(std::vector<std::string>{"--time-scale", "5"}) {}

    // Gives each name its own data folder and packet record, "ann" and "ann.jsonl" for example, so
    // that two clients in one test do not share them. seatOf() and recorded() read the record
    // back.
    LumoraClient::Setup recording(const std::string& name) {
        LumoraClient::Setup client = setup();
        client.dataDir = folder / name;
        client.extraArgs = {"--record", folder / (name + ".jsonl")};
        return client;
    }

    // Waits for the lobby to show and go idle before the first tap, then for the table's scene, so
    // that callers can look for its buttons at once.
    void toTable(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
        must(client, {{"cmd", "tap"}, {"target", "TileTexasHoldem"}});
        must(client, {{"cmd", "wait"}, {"visible", "TexasHoldem01"}, {"timeout", 5}});
        must(client, {{"cmd", "tap"}, {"target", "TexasHoldem01"}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneTexasHoldem"}, {"timeout", kSceneTimeout}});
    }

    // Short waits with real pauses between them, so that the server's time passes as well.
    static bool showsWithin(LumoraClient& client, const std::string& target, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Uses send, not must: a wait that runs out is an expected answer here and leads to
            // another try. The deadline is checked between tries, so the last one may end a little
            // after it.
            if (client.send({{"cmd", "wait"}, {"visible", target}, {"timeout", 0.2}}).value("ok", false))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Checks or calls at every turn until a winner's headline shows.
    static void playToTheEnd(LumoraClient& client) {
        // The headline is looked for before the call button, so a finished hand ends the loop
        // without another tap. At the deadline a non-fatal failure is recorded and the calling
        // test goes on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHandSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (client.send({{"cmd", "wait"}, {"visible", "Headline"}, {"timeout", 0.1}}).value("ok", false))
                return;
            if (client.send({{"cmd", "wait"}, {"visible", "BtnCall"}, {"timeout", 0.1}}).value("ok", false))
                must(client, {{"cmd", "tap"}, {"target", "BtnCall"}});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no headline within " << kHandSeconds << " s";
    }

    // Leaving takes two taps, the button and the message box's OK. The final waits let the caller
    // read the lobby's labels after the change of scene.
    void toLobby(LumoraClient& client) {
        must(client, {{"cmd", "tap"}, {"target", "BtnLobby"}});
        must(client, {{"cmd", "wait"}, {"visible", "Message/BtnOK"}, {"timeout", 5}});
        must(client, {{"cmd", "tap"}, {"target", "Message/BtnOK"}});
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", 10}});
    }

    // The last 3/6 packet received decides. No packet, or one that does not parse, gives -1, which
    // the test's check for a seat of at least 0 turns into a failure.
    static std::int32_t seatOf(const std::string& record) {
        const auto replies = recorded(record, "received", 3, 6);
        msg_c2g_enter_room_rsp reply;
        return !replies.empty() && reply.ParseFromString(replies.back()) ? static_cast<std::int32_t>(reply.seatid())
                                                                         : -1;
    }
};

TEST_F(TexasHoldemRoom, AWholeHandAgainstTheBotsAndTheLobbyShowsTheServersBalance) {
    LumoraClient client(recording("ann"));
    toTable(client);
    ASSERT_TRUE(showsWithin(client, "BtnCall", kHandSeconds)) << "no turn came: no bots, or no hand";
    playToTheEnd(client);
    toLobby(client);

    // Read after the return to the lobby, when the hand is over. The label is compared with the
    // balance in short number format, not with the raw number.
    const std::int64_t chips = firstPlayersChips();
    ASSERT_GE(chips, 0);
    EXPECT_EQ(must(client, {{"cmd", "dump"}, {"target", "ChipLabel"}})["root"].value("text", ""),
              Utility::forShortGE9(chips));
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(TexasHoldemRoom, TwoClientsAtOneTableSeeEachOthersActions) {
    LumoraClient ann(recording("ann"));
    LumoraClient bob(recording("bob"));
    toTable(ann);
    toTable(bob);
    const std::int32_t annSeat = seatOf(folder / "ann.jsonl");
    const std::int32_t bobSeat = seatOf(folder / "bob.jsonl");
    ASSERT_GE(annSeat, 0);
    ASSERT_GE(bobSeat, 0);
    ASSERT_NE(annSeat, bobSeat) << "one table, two seats";

    // Bob folds at his first turn; Ann's client hears of it.
    ASSERT_TRUE(showsWithin(bob, "BtnFold", kHandSeconds));
    must(bob, {{"cmd", "tap"}, {"target", "BtnFold"}});
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!seen && std::chrono::steady_clock::now() < end) {
        // Ann's client is advanced before its record is read, and the whole record is parsed again
        // in each round. A match needs Bob's seat as well as the discard flag, so a bot's fold
        // does not count. The real pause below gives the server time.
        ann.send({{"cmd", "advance"}, {"seconds", 0.1}});
        for (const std::string& body : recorded(folder / "ann.jsonl", "received", 12, 6)) {
            msg_g2c_texasholdem_bet bet;
            seen = seen || (bet.ParseFromString(body) && static_cast<std::int32_t>(bet.seatid()) == bobSeat &&
                            bet.isdiscard() == 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(seen) << "Ann saw Bob fold";
    EXPECT_EQ(ann.quit(), 0);
    EXPECT_EQ(bob.quit(), 0);
}

} // namespace
} // namespace e2e
