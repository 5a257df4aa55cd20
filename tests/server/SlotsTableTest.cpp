/*
 * Plays slots against a real server process over the gate connection. Each test joins players,
 * seats them with sitDown and sends spins, keeping its own account of stakes and wins to compare
 * with what the server reports. The first test follows paid spins as the player and another guest
 * of the room see them, the second covers refused spins, and the third kills the server in the
 * middle of a stream and reads its database directly.
 */
#include "ServerTest.h"

#include "server/games/slots/SlotsPayTable.h"
#include "server/games/slots/SlotsSpin.h"

#include <sqlite3.h>

namespace {

using server::SlotsPayTable;
using server::SlotsSpin;

constexpr int kSlots = 4;
constexpr std::int64_t kStartingChips = 20000;
// Level 1: 10, 20, 30, 60, 100 per line; the jackpot starts at 1000 times 9 x 100.
constexpr std::uint64_t kJackpotSeed = 900'000;
constexpr std::uint16_t kRefused = 62;

class SlotsTableTest : public ServerTest {
protected:
    // A fatal failure while the server starts makes GoogleTest skip the test body, so the tests
    // use the server without checking it again.
    void SetUp() override {
        ServerTest::SetUp();
        startServer();
    }

    msg_g2c_slots_room_info sitDown(Player& player, int level = 1, int roomId = 0) {
        EXPECT_EQ(enterRoom(player, kSlots, level, roomId).code, 20);
        // Room info that came earlier is dropped, so that the packet awaited below answers this
        // request.
        player.gate->clear(11, 1);
        player.gate->send(7, 1, 0);
        const auto info = player.gate->waitFor(11, 1);
        EXPECT_TRUE(info) << "no room info";
        return info ? info->as<msg_g2c_slots_room_info>() : msg_g2c_slots_room_info{};
    }
    // Does not wait for the result, so many spins can be under way at once; spin below goes
    // through ask and takes them one at a time.
    void sendSpin(Player& player, std::uint32_t lines, std::uint64_t bet) {
        msg_c2g_slots_bet request;
        request.set_line(lines);
        request.set_bet(bet);
        player.gate->send(11, 2, 0, &request);
    }
    ServerPacket spin(Player& player, std::uint32_t lines, std::uint64_t bet) {
        msg_c2g_slots_bet request;
        request.set_line(lines);
        request.set_bet(bet);
        return ask(player, 11, 2, 0, &request, 3);
    }
    // Updates of other attributes are skipped. Each call moves on to a later chips update, so a
    // caller that follows the balance calls it once for each spin.
    std::optional<std::int64_t> nextChips(Player& player) {
        while (const auto update = player.gate->waitFor(4, 9)) {
            const auto body = update->as<msg_g2c_attr_update>();
            if (body.attr() == chip)
                return body.value();
        }
        return std::nullopt;
    }
    std::int64_t chips(Player& player) { return userInfo(player, player.uid).chips(); }

    // The grid of a result text, as the client reads it.
    static SlotsPayTable::Grid gridOf(const std::string& text) {
        SlotsPayTable::Grid grid{};
        EXPECT_EQ(text.size(), 15u) << text;
        // Both lengths bound the loop, so a text of the wrong size fails the check above without
        // reading or writing past an end.
        for (std::size_t i = 0; i < grid.size() && i < text.size(); ++i) {
            const char digit = text[i];
            grid[i] = digit == 'a' ? 10 : digit - '0';
            EXPECT_TRUE(grid[i] >= 1 && grid[i] <= 10) << text;
        }
        return grid;
    }
};

TEST_F(SlotsTableTest, ASpinIsPaidByTheLinesItShowsAndTheWholeRoomSeesIt) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const msg_g2c_slots_room_info info = sitDown(ann);
    EXPECT_EQ(info.curjackpot(), kJackpotSeed);
    EXPECT_EQ(info.todaywinbet(), 0u);
    sitDown(bob);

    std::int64_t balance = kStartingChips;
    std::int64_t paid = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const ServerPacket reply = spin(ann, 9, 60);
        ASSERT_EQ(reply.code, 0);
        const auto result = reply.as<msg_g2c_slots_result>();
        EXPECT_EQ(result.playerid(), static_cast<std::uint32_t>(ann.uid));
        // The payout is worked out again from the grid the client was shown, so a result that does
        // not match its own picture fails.
        const SlotsSpin expected = SlotsSpin::evaluate(gridOf(result.results()), 9);
        EXPECT_EQ(result.winbets(), static_cast<std::uint64_t>(expected.multiple() * 60));
        EXPECT_EQ(result.wintype(), expected.winType());
        // Each round costs 9 x 60 = 540. A multiple of 3 wins 180, for example, and lowers the
        // balance by 360.
        balance += static_cast<std::int64_t>(result.winbets()) - 9 * 60;
        paid += static_cast<std::int64_t>(result.winbets());
        EXPECT_EQ(nextChips(ann), balance) << "the balance goes out once the spin is booked";

        const auto seen = bob.gate->waitFor(11, 3);
        ASSERT_TRUE(seen) << "the room sees every spin";
        EXPECT_EQ(seen->as<msg_g2c_slots_result>().results(), result.results());
        const auto jackpot = bob.gate->waitFor(7, 8);
        ASSERT_TRUE(jackpot);
        // A hundredth of 540 is 5.4, of which 5 whole chips are added: 900,005 after the first
        // round and 900,060 after the twelfth. A bet of 60 is not the level's largest, so the
        // jackpot cannot be won here and the sum stays predictable.
        EXPECT_EQ(jackpot->as<msg_g2c_jackpot_change>().jackpot(), kJackpotSeed + (round + 1) * 5)
            << "a hundredth of every stake";
    }
    EXPECT_EQ(chips(ann), balance);
    EXPECT_TRUE(bob.gate->nothingFor(4, 9)) << "attribute updates go to their owner only";
    ann.gate.reset();
    Player again = join("device-ann");
    // The day's figure adds up the payouts without subtracting the stakes, and it is still there
    // after a new login.
    EXPECT_EQ(sitDown(again).todaywinbet(), static_cast<std::uint64_t>(paid));
}

TEST_F(SlotsTableTest, SpinsOutsideTheLevelsOptionsOrAboveTheBalanceAreRefusedWithoutAChange) {
    Player ann = join("device-ann");
    sitDown(ann);
    const struct {
        std::uint32_t lines;
        std::uint64_t bet;
    } refused[] = {{0, 10}, {10, 10}, {1, 50}, {1, 1000}, {9, 0}};
    for (const auto& spinAsked : refused) {
        const ServerPacket reply = spin(ann, spinAsked.lines, spinAsked.bet);
        EXPECT_EQ(reply.code, kRefused) << spinAsked.lines << " x " << spinAsked.bet;
        EXPECT_EQ(reply.as<msg_g2c_slots_result>().playerid(), static_cast<std::uint32_t>(ann.uid));
    }
    // 20,000 chips cover 200 spins of 100: spend down to below one stake of 9 x 100.
    std::int64_t balance = kStartingChips;
    // Without a win this takes 22 spins and leaves 200 chips; wins only make it longer. The count
    // starts from the full 20,000, so a refused spin above that had cost anything would show in
    // the final comparison.
    while (balance >= 900) {
        const ServerPacket reply = spin(ann, 9, 100);
        ASSERT_EQ(reply.code, 0);
        balance += static_cast<std::int64_t>(reply.as<msg_g2c_slots_result>().winbets()) - 900;
    }
    EXPECT_EQ(spin(ann, 9, 100).code, kRefused) << "above the balance";
    EXPECT_EQ(chips(ann), balance);
}

// Each spin is acknowledged only once its stake and payout are on disk together, so a kill
// leaves no acknowledged spin unbooked and no stake without its payout.
TEST_F(SlotsTableTest, AKillDuringAStreamOfSpinsLeavesEveryAcknowledgedSpinBookedWhole) {
    Player ann = join("device-ann");
    sitDown(ann);
    constexpr int kSent = 200;
    constexpr int kAcknowledgedBeforeKill = 20;
    // The 200 spins stake 2000 chips in all, well within the starting balance, so none is refused
    // for lack of chips.
    for (int i = 0; i < kSent; ++i)
        sendSpin(ann, 1, 10);
    std::int64_t acknowledgedNet = 0;
    for (int i = 0; i < kAcknowledgedBeforeKill; ++i) {
        const auto reply = ann.gate->waitFor(11, 3, std::chrono::seconds(10));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->code, 0);
        acknowledgedNet += static_cast<std::int64_t>(reply->as<msg_g2c_slots_result>().winbets()) - 10;
    }
    // kill returns only after the process is reaped, so nothing is writing to the database when it
    // is opened below. The reset tells TearDown that there is no server to stop.
    server->kill();
    server.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto number = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        // Stays -1 when the query gives no row, which none of the expected values for the counts
        // or the balance can match.
        std::int64_t value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    const std::int64_t booked = number("SELECT COUNT(*) FROM results WHERE game = 4");
    const std::int64_t net = number("SELECT COALESCE(SUM(net), 0) FROM results WHERE game = 4");
    const std::int64_t stored = number("SELECT chips FROM players");
    // The inner query picks the first 20 rows before they are summed; a LIMIT beside the SUM would
    // act on its single result row. The 20 must equal kAcknowledgedBeforeKill.
    const std::int64_t firstNet =
        number("SELECT SUM(net) FROM (SELECT net FROM results WHERE game = 4 ORDER BY id LIMIT 20)");
    sqlite3_close(db);
    // More than 20 may be booked, since the server can have finished spins whose replies were not
    // read before the kill.
    EXPECT_GE(booked, kAcknowledgedBeforeKill) << "every acknowledged spin is booked";
    EXPECT_LT(booked, kSent) << "the kill came too late to test anything";
    EXPECT_EQ(stored, kStartingChips + net) << "no stake without its payout";
    EXPECT_EQ(firstNet, acknowledgedNet) << "the acknowledged spins are the first booked, as acknowledged";

    // The same arguments name the same database file, and the same device id then leads back to
    // the same player.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started()) << "the server starts again on the database it left";
    Player again = join("device-ann");
    EXPECT_EQ(chips(again), stored);
}

} // namespace
