// Rounds of a baccarat table of six on the server, in one process: every player bets on two
// areas and declares ready, the coup is dealt and settled in one transaction on a database file
// (WAL, full syncs, as the server runs it), the result goes out and every player has seen the
// show. The messages to the players are serialised as the room would send them.

#include "common/AchievementCatalogue.h"
#include "server/core/Clock.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/data/Schema.h"
#include "server/games/SecureDeckSource.h"
#include "server/games/baccarat/BaccaratTable.h"
#include "server/net/Packet.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/rooms/TableTimer.h"
#include "server/services/AchievementService.h"
#include "server/services/LeaderboardService.h"
#include "server/services/Router.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>
#include <google/protobuf/message_lite.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace server;

// Sets up a database on disk, the server's services and one table, then times whole rounds that
// reach the table only as packets passed to handle. BenchRoom takes the place of the real room: it
// answers the table's questions about seats and services, and encodes each outgoing message just
// to add up its size. The seat map ties the parts together, since the setup fills it, the table
// reads it, the timed loop walks it to send requests and broadcast multiplies by its size. The
// players therefore have to be seated before the first round.
constexpr int kPlayers = 6;

// The room of one table: six seated players, the messages encoded and counted.
class BenchRoom : public TableContext {
public:
    // Both arguments are kept by reference, so they must outlive the room; the benchmark declares
    // them before it.
    BenchRoom(TableServices& services, boost::asio::io_context& io) : _services(services), _io(io) {
        _kind = {3, 1, 1, 100, 10000, kPlayers};
    }
    std::int32_t roomId() const override { return 1; }
    const RoomKind& kind() const override { return _kind; }
    const std::map<std::int32_t, std::int32_t>& seats() const override { return _seats; }
    // The map is keyed by seat, so finding a player means walking it; a uid that is not seated
    // gives nullopt.
    std::optional<std::int32_t> seatOf(std::int32_t uid) const override {
        for (const auto& [seat, seated] : _seats) {
            if (seated == uid)
                return seat;
        }
        return std::nullopt;
    }
    // This table has no bots: none can be seated, none removed, and looking one up gives null.
    std::optional<std::int32_t> seatBot(const BotProfile&) override { return std::nullopt; }
    bool unseatBot(std::int32_t) override { return false; }
    BotProfile* bot(std::int32_t) override { return nullptr; }
    void send(std::int32_t, MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body) override {
        // The packet is dropped once measured, but the work of encoding it stays inside the timed
        // round.
        _bytes += PacketCodec::encode(id.id1, id.id2, code, body).size();
    }
    void broadcast(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body, std::int32_t) override {
        // Encoded once and counted once per seat: a packet of 50 bytes adds 300 with six seated.
        // The last argument is ignored.
        _bytes += PacketCodec::encode(id.id1, id.id2, code, body).size() * _seats.size();
    }
    // The benchmark never runs the io context itself, so a round is moved on by the players'
    // requests and not by waiting.
    std::unique_ptr<TableTimer> makeTimer() override { return std::make_unique<TableTimer>(_io, _services.clock); }
    TableServices& services() override { return _services; }

    // Seat number to uid, seats 0 to 5; public because the benchmark fills it directly.
    std::map<std::int32_t, std::int32_t> _seats;
    // Grows over all iterations and is divided by their number at the end.
    std::size_t _bytes = 0;

private:
    TableServices& _services;
    boost::asio::io_context& _io;
    RoomKind _kind;
};

// A null body gives an empty payload, as in requests 9 and 12.
Packet request(std::uint16_t id2, const google::protobuf::MessageLite* body = nullptr) {
    return Packet{10, id2, 0, body ? body->SerializeAsString() : std::string()};
}

void BM_TableOfSixRounds(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "lumora-baccarat-bench.db";
    // Clears what an interrupted run may have left, so the accounts start afresh; a missing file
    // is no error here.
    std::filesystem::remove(file);
    Database database;
    std::string error;
    // The schema is applied only if the file opened. Returning before the timed loop is what
    // SkipWithError requires.
    if (!database.open(file.string(), error) || !Schema::apply(database)) {
        state.SkipWithError("no database");
        return;
    }
    Clock clock(1, 0);
    Sessions sessions(std::chrono::hours(1));
    Router router;
    Accounts accounts(database, clock, {1'000'000'000, 0, 20000});
    Ledger ledger(database, sessions);
    common::AchievementCatalogue catalogue;
    std::ifstream achievementsFile(LUMORA_RES_ROOT "/Achievements.txt");
    // The empty braces are the end-of-stream iterator, so the whole file is read.
    catalogue.loadFromText(std::string(std::istreambuf_iterator<char>(achievementsFile), {}));
    AchievementService achievements(router, database, ledger, sessions, catalogue);
    LeaderboardService leaderboard(router, database, clock);
    TableServices services{database, ledger, achievements, leaderboard, clock};
    boost::asio::io_context io;
    BenchRoom room(services, io);
    SecureDeckSource decks;
    BaccaratTable table(room, decks);
    for (int seat = 0; seat < kPlayers; ++seat) {
        const auto player = accounts.findOrCreateForDevice("bench-" + std::to_string(seat));
        // Entered in the map before onSeated, so that the room already knows the seat if the table
        // asks during that call.
        room._seats[seat] = player->uid;
        table.onSeated(player->uid, seat);
    }
    // The two bets are built once, but request serialises them again for each player, inside the
    // timing.
    msg_betinfo banker;
    banker.set_betpos(E_BACCARAT_BET_POS_BANKER);
    banker.set_bets(500);
    msg_betinfo tie;
    tie.set_betpos(E_BACCARAT_BET_POS_TIE);
    tie.set_bets(100);
    for (auto _ : state) {
        // A round is 24 requests: twelve bets, six of request 9 and six of request 12. Each player
        // stakes 500 + 100 = 600.
        for (const auto& [seat, uid] : room._seats) {
            table.handle(uid, request(3, &banker));
            table.handle(uid, request(3, &tie));
        }
        // A separate pass, so that all twelve bets are in before the first player declares ready.
        for (const auto& [seat, uid] : room._seats)
            table.handle(uid, request(9));
        // Comes last, after every player is ready, and closes the round before the next iteration
        // bets again.
        for (const auto& [seat, uid] : room._seats)
            table.handle(uid, request(12));
    }
    state.counters["rounds"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes_per_round"] = static_cast<double>(room._bytes) / static_cast<double>(state.iterations());
    std::filesystem::remove(file);
    // In WAL mode SQLite keeps two side files named after the database, which need removing as
    // well.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}
// Wall-clock time is used because CPU time would leave out the waiting for the disk on full syncs.
BENCHMARK(BM_TableOfSixRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
