// The seam the game tables stand on, in-process: the game list that routes each message group to
// its own game's table and holds the lobby's entry rule, bots at a table, and settling a round of
// many players in one transaction.
#include "TemporaryFolder.h"

#include "common/AchievementCatalogue.h"
#include "common/GameConfig.h"
#include "common/ItemCatalogue.h"
#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Gifts.h"
#include "server/data/Ledger.h"
#include "server/data/Schema.h"
#include "server/net/Connection.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/GameList.h"
#include "server/rooms/GameTable.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/services/AchievementService.h"
#include "server/services/LeaderboardService.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using server::Packet;

// Stands in for the network end of a client. Each message is decoded as it is sent, so the tests
// compare packet ids, codes and bodies rather than raw bytes, and closing it does nothing, so it
// reports itself open throughout.
class RecordingConnection : public server::Connection {
public:
    void send(std::string message) override { sent.push_back(*server::PacketCodec::decode(message)); }
    void close() override {}
    void admit() override {}
    bool isOpen() const override { return true; }
    std::uint64_t id() const override { return 1; }
    const std::string& address() const override { return peer; }

    // Grows until take() empties it or setChips() clears it, so a test that counts packets has to
    // drain it first.
    std::vector<Packet> sent;
    std::string peer = "127.0.0.1";
};

struct Handled {
    std::int32_t game;
    std::uint16_t group;
    bool operator==(const Handled&) const = default;
};

// What reached the tables, and the context each table was made with.
struct TableLog {
    std::vector<Handled> handled;
    // Not owned, and overwritten whenever a room makes its table, so it refers to the newest room.
    // Read it straight after entering and do not use it once that room has closed.
    server::TableContext* lastContext = nullptr;
    int tablesClosed = 0;
};

// Notes which game's table a packet reached and claims every packet as handled. The destructor
// writes to the log too, so the log has to outlive every table.
class RecordingTable : public server::GameTable {
public:
    RecordingTable(std::int32_t game, TableLog& log) : _game(game), _log(log) {}
    ~RecordingTable() override { ++_log.tablesClosed; }

    void onSeated(std::int32_t, std::int32_t) override {}
    void onRoomEntered(std::int32_t) override {}
    void onLeft(std::int32_t, std::int32_t) override {}
    bool handle(std::int32_t, const Packet& packet) override {
        _log.handled.push_back({_game, packet.id1});
        return true;
    }

private:
    std::int32_t _game;
    TableLog& _log;
};

// A file that cannot be opened yields an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server's room half with a recording table for every game, over a database of its own.
class RoomSeamTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartingChips = 1000000;

    // Members are initialised before this body runs, so the services already hold the database
    // when it is opened here and the schema goes in before any test touches it. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    RoomSeamTest() {
        std::string error;
        EXPECT_TRUE(database.open(folder.path() + "/seam.db", error)) << error;
        EXPECT_TRUE(server::Schema::apply(database));
        catalogue.loadFromText(readFile(std::string(LUMORA_RES_ROOT) + "/Achievements.txt"));
        for (const server::GameRecord& record : games.records()) {
            // Copied so that the factory can capture it by value: the factory runs later, when a
            // room opens, and the loop's record reference is gone by then.
            const std::int32_t game = record.game;
            games.setTable(game, [this, game](server::TableContext& context) {
                log.lastContext = &context;
                return std::make_unique<RecordingTable>(game, log);
            });
        }
    }

    struct Player {
        std::int32_t uid;
        std::shared_ptr<server::Client> client;
        std::shared_ptr<RecordingConnection> connection;

        // Moves the packets out and leaves an empty list, so the next call returns only what was
        // sent in between.
        std::vector<Packet> take() { return std::exchange(connection->sent, {}); }
    };

    // Skips the login messages: the account is found or created by device name and the client is
    // attached with its uid already set. The connection is kept beside the client so that the test
    // can read what was sent.
    Player logIn(const std::string& device) {
        const std::optional<server::PlayerRecord> record = accounts.findOrCreateForDevice(device);
        auto connection = std::make_shared<RecordingConnection>();
        auto client = std::make_shared<server::Client>(connection);
        client->setUid(record->uid);
        sessions.attach(client);
        return {record->uid, client, connection};
    }

    // The ledger adds rather than sets, so the difference is booked: with 1,000,000 in hand and a
    // target of 100 it adds -999,900. Whatever the change announced is then dropped, so the next
    // take() starts clean.
    void setChips(const Player& player, std::int64_t chips) {
        ASSERT_TRUE(
            database.transaction([&] { return ledger.addChips(player.uid, chips - *ledger.chips(player.uid)); }));
        player.connection->sent.clear();
    }

    // Encodes and decodes the request so that the router gets a packet in its wire form. Dispatch
    // is a direct call, which is why tests can read the replies as soon as this returns.
    void request(const Player& player, std::uint16_t id1, std::uint16_t id2,
                 const google::protobuf::MessageLite* body = nullptr) {
        const std::string bytes = server::PacketCodec::encode(id1, id2, 0, body);
        router.dispatch(*player.client, *server::PacketCodec::decode(bytes));
    }

    // The code of the enter-room reply.
    std::uint16_t enter(Player& player, std::int32_t game, std::int32_t level = 1) {
        // The first packet waiting is taken as the reply, so the player's list must be empty
        // before the call. 0xFFFF means that nothing was answered.
        msg_c2g_enter_room_req enterRoom;
        enterRoom.set_game(game);
        enterRoom.set_roomsubtype(1);
        enterRoom.set_roomlv(level);
        request(player, ID1_CG, ID2_C2G_ENTER_ROOM_REQ, &enterRoom);
        const std::vector<Packet> replies = player.take();
        return replies.empty() ? 0xFFFF : replies.front().code;
    }

    // Declared ahead of the database because members are destroyed in reverse: the database goes
    // before the folder its file lives in.
    test_support::TemporaryFolder folder{"lumora-seam"};
    // No test here runs it, so handlers queued on it do not execute and everything checked happens
    // inside direct calls.
    boost::asio::io_context io;
    server::Database database;
    server::Clock clock{1.0, 0};
    server::Sessions sessions{std::chrono::seconds(30)};
    server::Router router;
    server::Accounts accounts{database, clock, {kStartingChips, 0, 888}};
    server::Gifts gifts{database, clock};
    server::Ledger ledger{database, sessions};
    common::AchievementCatalogue catalogue;
    common::ItemCatalogue items;
    server::AchievementService achievements{router, database, ledger, sessions, catalogue};
    server::LeaderboardService leaderboard{router, database, clock};
    server::TableServices services{database, ledger, achievements, leaderboard, clock};
    // Must stay above the game list and the room service, so that it is destroyed after them and
    // still exists when the last tables count themselves closed.
    TableLog log;
    server::GameList games;
    server::RoomService rooms{router, sessions, accounts, gifts, games, services, io, items};
};

// ---- the game list ----

TEST_F(RoomSeamTest, EachMessageGroupReachesItsOwnGamesTableOnly) {
    const std::vector<std::pair<std::int32_t, std::uint16_t>> expected = {
        {e_game_type_roulette, ID1_CG_ROULETTE},
        {e_game_type_videopoker, ID1_CG_VIDEOPOKER},
        {e_game_type_baccarat, ID1_CG_BACCARAT},
        {e_game_type_slots, ID1_CG_SLOTS},
        {e_game_type_texasholdem, ID1_CG_TEXASHOLDEM}};
    // A game added to the list without a row above fails here instead of going untested.
    ASSERT_EQ(games.records().size(), expected.size());
    for (const auto& [game, group] : expected) {
        SCOPED_TRACE(game);
        // A new player for each game, because a seated player is refused a second room. The
        // earlier ones stay seated, so a packet that strayed to their tables would show up in the
        // log too.
        Player player = logIn("device-" + std::to_string(game));
        ASSERT_EQ(enter(player, game), common::code::kRoomEntered);
        log.handled.clear();
        // One packet goes to each of the five groups, but only the group of the game being played
        // may be logged, so exactly one entry is expected.
        for (const auto& [otherGame, otherGroup] : expected)
            request(player, otherGroup, 1);
        EXPECT_EQ(log.handled, (std::vector<Handled>{{game, group}}));
        EXPECT_EQ(games.ofGroup(group)->game, game);
    }
}

TEST_F(RoomSeamTest, EveryEntryMinimumIsTheLobbysRule) {
    // Hides the fixture's room service of the same name within this test.
    int rooms = 0;
    for (const server::GameRecord& record : games.records()) {
        // Levels run from 1 until the smallest bet is no longer positive, which marks the end of a
        // game's levels.
        for (std::int32_t level = 1; common::GameConfig::roomMinBet(record.game, 1, level) > 0; ++level) {
            const std::int64_t minBet = common::GameConfig::roomMinBet(record.game, 1, level);
            const std::int64_t maxBet = common::GameConfig::roomMaxBet(record.game, 1, level);
            // The lobby: Texas Hold'em asks for the table's largest bet in hand, the others its smallest.
            const std::int64_t lobby = record.game == e_game_type_texasholdem ? maxBet : minBet;
            const server::RoomKind kind{record.game, 1, level, minBet, maxBet, 6};
            EXPECT_EQ(record.entryMinimum(kind), lobby) << "game " << record.game << " level " << level;
            ++rooms;
        }
    }
    // Guards the loop itself: if a game's first level gave no smallest bet, its rooms would be
    // skipped without any failure above.
    EXPECT_EQ(rooms, 24) << "every room of the room table";
}

TEST_F(RoomSeamTest, APlayerHoldingTheSmallestBetSitsEverywhereButAtHoldem) {
    Player player = logIn("device-1");
    for (const server::GameRecord& record : games.records()) {
        // Exactly the smallest bet of level 1, so this also shows that the entry minimum is
        // inclusive.
        setChips(player, common::GameConfig::roomMinBet(record.game, 1, 1));
        const std::uint16_t code = enter(player, record.game);
        const bool holdem = record.game == e_game_type_texasholdem;
        EXPECT_EQ(code, holdem ? common::code::kRoomEntryFailed : common::code::kRoomEntered) << record.game;
        // Leaves the seat so that the next game can be entered. After the refusal at Hold'em there
        // is no seat to leave, and take() discards whatever came back.
        request(player, ID1_CG_ROOM, ID2_C2G_LEAVE_ROOM_REQ);
        player.take();
    }
    setChips(player, common::GameConfig::roomMaxBet(e_game_type_texasholdem, 1, 1));
    EXPECT_EQ(enter(player, e_game_type_texasholdem), common::code::kRoomEntered);
}

// ---- bots ----

std::vector<Packet> ofId(const std::vector<Packet>& packets, std::uint16_t id1, std::uint16_t id2) {
    // Keeps the order of arrival, on which the check of seat order further down relies.
    std::vector<Packet> found;
    for (const Packet& packet : packets) {
        if (packet.id1 == id1 && packet.id2 == id2)
            found.push_back(packet);
    }
    return found;
}

// A protobuf body does not name its own type, so the caller picks Message to match the packet's
// ids. A parse failure is recorded, but the test goes on with what was read.
template <class Message>
Message body(const Packet& packet) {
    Message message;
    EXPECT_TRUE(message.ParseFromString(packet.body));
    return message;
}

TEST_F(RoomSeamTest, ABotIsSeatedAndLeavesLikeAPlayerButHasNoAccountAndHearsNothing) {
    Player first = logIn("device-1");
    ASSERT_EQ(enter(first, e_game_type_texasholdem), common::code::kRoomEntered);
    // Taken as a reference now, so the test stays on this table whatever rooms open later.
    server::TableContext& table = *log.lastContext;
    const std::optional<std::int32_t> bot = table.seatBot({"Dealer Bot", 2, 3, 5000, 4, 20});
    ASSERT_TRUE(bot);
    EXPECT_TRUE(server::TableContext::isBot(*bot));
    EXPECT_FALSE(accounts.exists(*bot));
    EXPECT_EQ(table.seatOf(*bot), 1) << "the lowest free seat";
    EXPECT_EQ(table.seats().at(1), *bot);

    const std::vector<Packet> joins = ofId(first.take(), ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN);
    ASSERT_EQ(joins.size(), 1u);
    const auto notice = body<msg_g2c_room_player_join>(joins[0]);
    EXPECT_EQ(notice.uid(), *bot);
    EXPECT_EQ(notice.nickname(), "Dealer Bot");
    EXPECT_EQ(notice.seat(), 1);
    EXPECT_EQ(notice.chips(), 5000);

    table.bot(*bot)->chips = 4200;
    Player second = logIn("device-2");
    ASSERT_EQ(enter(second, e_game_type_texasholdem), common::code::kRoomEntered);
    // Drops the notice of the second player's arrival, so that the count after the broadcast is
    // exact.
    first.take();
    request(second, ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED);
    // Seats are now first at 0, the bot at 1 and second at 2. The newcomer hears of the other two
    // but not of herself.
    std::vector<std::int32_t> introduced;
    for (const Packet& join : ofId(second.take(), ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN))
        introduced.push_back(body<msg_g2c_room_player_join>(join).uid());
    EXPECT_EQ(introduced, (std::vector<std::int32_t>{first.uid, *bot})) << "in seat order";

    // The message to the bot must vanish. The broadcast then leaves exactly one packet with each
    // person, which would be two if the bot's message had gone to either of them.
    table.send(*bot, {ID1_CG_ROOM, ID2_G2C_ROOM_CHAT}, 0);
    table.broadcast({ID1_CG_ROOM, ID2_G2C_ROOM_CHAT}, 0, nullptr);
    EXPECT_EQ(first.take().size(), 1u);
    EXPECT_EQ(second.take().size(), 1u);

    ASSERT_TRUE(table.unseatBot(*bot));
    // The uid no longer holds a seat, so a second removal reports false instead of announcing
    // another departure.
    EXPECT_FALSE(table.unseatBot(*bot));
    EXPECT_FALSE(table.seatOf(*bot));
    for (Player* player : {&first, &second}) {
        const std::vector<Packet> leaves = ofId(player->take(), ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(body<msg_g2c_player_leave_room>(leaves[0]).uid(), *bot);
        EXPECT_EQ(body<msg_g2c_player_leave_room>(leaves[0]).seat(), 1);
    }
    // Counts rows directly: two for the two people, hence none for the bot.
    auto players = database.prepare("SELECT COUNT(*) FROM players");
    ASSERT_TRUE(players.next());
    EXPECT_EQ(players.integer(0), 2);
}

// The client reads -1 as an empty seat and 0 as nobody; a bot must never carry either, nor
// another bot's uid, however often bots come and go.
TEST_F(RoomSeamTest, EveryBotUidIsItsOwnAndNeitherTheEmptySeatNorNobody) {
    Player player = logIn("device-1");
    ASSERT_EQ(enter(player, e_game_type_texasholdem), common::code::kRoomEntered);
    server::TableContext& table = *log.lastContext;
    // Kept across the three rounds, while seated below starts afresh in each, so a uid handed out
    // again after its bot left is caught as well.
    std::set<std::int32_t> seen;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::int32_t> seated;
        // seatBot() returns nothing once no seat is free, which ends the loop. One seat belongs to
        // the player, hence seats - 1 bots.
        while (const std::optional<std::int32_t> bot = table.seatBot({"Bot", 1, 1, 100, 1, 0}))
            seated.push_back(*bot);
        ASSERT_EQ(seated.size(), static_cast<std::size_t>(table.kind().seats - 1));
        for (std::int32_t uid : seated) {
            EXPECT_TRUE(server::TableContext::isBot(uid)) << uid;
            EXPECT_NE(uid, -1);
            EXPECT_TRUE(seen.insert(uid).second) << uid << " was given twice";
            ASSERT_TRUE(table.unseatBot(uid));
        }
    }
}

// The last person leaving destroys the table although a bot still sits there. The destructor's
// count is checked because the context pointer must not be used after that.
TEST_F(RoomSeamTest, ARoomOfBotsAloneCloses) {
    Player player = logIn("device-1");
    ASSERT_EQ(enter(player, e_game_type_texasholdem), common::code::kRoomEntered);
    ASSERT_TRUE(log.lastContext->seatBot({"Bot", 1, 1, 100, 1, 0}));
    request(player, ID1_CG_ROOM, ID2_C2G_LEAVE_ROOM_REQ);
    EXPECT_EQ(log.tablesClosed, 1);
}

// ---- settling a round ----

class RoundSettlementTest : public RoomSeamTest {
protected:
    // The players are logged in but never enter a room: a round is settled by uid alone.
    RoundSettlementTest() {
        for (const char* device : {"device-1", "device-2", "device-3"})
            players.push_back(logIn(device));
    }

    // In the order of players, so position i belongs to the player that round() puts at position
    // i.
    std::vector<std::int64_t> balances() {
        std::vector<std::int64_t> chips;
        for (const Player& player : players)
            chips.push_back(*ledger.chips(player.uid));
        return chips;
    }

    // A baccarat round in which the first player stakes 100 and is paid 300, the second loses 100
    // and the third loses lastStake. Only lastStake varies, so a test can make the last entry
    // alone impossible to book.
    server::RoundResult round(std::int64_t lastStake) const {
        server::RoundResult result{e_game_type_baccarat, {}};
        result.players.push_back({players[0].uid, 100, 100, 300, 2, {{E_ACHIEVEMNET_TYPE_BACCARAT, 1, 1}}});
        result.players.push_back({players[1].uid, 100, 100, 0, 2, {}});
        result.players.push_back({players[2].uid, lastStake, lastStake, 0, 2, {}});
        return result;
    }

    std::vector<Player> players;
};

TEST_F(RoundSettlementTest, OneFailureLeavesEveryBalanceAsItWas) {
    struct Case {
        const char* name;
        std::int64_t lastStake;
        bool alongside;
    };
    // Each case breaks one thing. 1,000,001 is one chip more than the third player holds, while
    // the callback succeeds; in the other case the stakes are all covered and the callback returns
    // false. Both must undo the first two players' entries as well.
    for (const Case& c : {Case{"a stake above a balance", kStartingChips + 1, true},
                          Case{"the table's own change fails", 100, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int64_t> before = balances();
        EXPECT_FALSE(services.settleRound(round(c.lastStake), [&] { return c.alongside; }));
        EXPECT_EQ(balances(), before);
        EXPECT_EQ(leaderboard.paidToday(players[0].uid, e_game_type_baccarat), 0);
        for (Player& player : players)
            EXPECT_TRUE(player.take().empty()) << "nothing announced for a round that did not commit";
    }
}

TEST_F(RoundSettlementTest, ACommittedRoundBooksEveryPlayerAndAnnouncesAfterwards) {
    bool alongsideRan = false;
    // The lambda assigns and returns true in one expression; returning false would cancel the
    // round.
    ASSERT_TRUE(services.settleRound(round(100), [&] { return alongsideRan = true; }));
    EXPECT_TRUE(alongsideRan);
    // The winner ends at 1,000,000 - 100 + 300 = 1,000,200 and the other two at 999,900.
    EXPECT_EQ(balances(),
              (std::vector<std::int64_t>{kStartingChips + 200, kStartingChips - 100, kStartingChips - 100}));
    // The leaderboard counts the full 300 paid out, not the net win of 200.
    EXPECT_EQ(leaderboard.paidToday(players[0].uid, e_game_type_baccarat), 300);
    EXPECT_EQ(leaderboard.paidToday(players[1].uid, e_game_type_baccarat), 0);
    for (Player& player : players)
        EXPECT_FALSE(ofId(player.take(), ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE).empty());
}

TEST_F(RoundSettlementTest, ABotInTheRoundBooksNothing) {
    server::RoundResult result = round(100);
    // One entry for a uid without an account fails the whole round, the three real players
    // included, so a table has to leave its bots out of the result.
    result.players.push_back({-1, 0, 0, 50, 0, {}});
    const std::vector<std::int64_t> before = balances();
    EXPECT_FALSE(services.settleRound(result));
    EXPECT_EQ(balances(), before);
}

} // namespace
