/*
 * Plays roulette through client connections to a running server and checks bets, spins, refusals
 * and the return of stakes. In group 9, 1 describes the table, 2 begins a round, 3, 5 and 7 place,
 * move and take back a bet, answered by 4, 6 and 8, 9 says a player is ready, 10 ends the betting,
 * 11 is the spin and 12 says it has been seen. Bets answer 46 or 47, moves 49 or 50 and take-backs
 * 51 or 52, the higher code being the refusal. A stake leaves the balance when the bet is
 * accepted, so the balance is checked along with the table.
 */
#include "ServerTest.h"

#include "server/games/roulette/RoulettePayTable.h"

#include <map>
#include <set>

namespace {

using server::RoulettePayTable;

constexpr int kRoulette = 1;
constexpr std::int64_t kStartingChips = 20000;
constexpr std::int64_t kRed = 0x2A955AA554;

// Packs the seat from bit 40 upwards and the bet's mask below it. A mask uses bits 0 to 37, so the
// two never overlap.
constexpr std::int64_t combOf(std::int32_t seat, std::int64_t mask) { return (std::int64_t{seat} << 40) | mask; }

// 0 and 00 take bits 0 and 1, so number n sits at bit n + 1: 17 gives bit 18.
std::int64_t numbers(std::initializer_list<int> tableNumbers) {
    std::int64_t mask = 0;
    for (int n : tableNumbers)
        mask |= std::int64_t{1} << (n + 1);
    return mask;
}

// Players at level-1 roulette tables: chips of 1 to 100, at most 100 on the table per round.
class RouletteTest : public ServerTest {
protected:
    struct Seated {
        Player player;
        std::int32_t seat = 0;
        std::int32_t room = 0;
    };

    // Reading the table info at the end also tells the server that the player's room scene is
    // ready. Room id 0 lets the server pick the room.
    Seated sitDown(const std::string& device, std::int32_t roomId = 0) {
        Seated seated{join(device)};
        const ServerPacket reply = enterRoom(seated.player, kRoulette, 1, roomId);
        EXPECT_EQ(reply.code, 20);
        seated.seat = reply.as<msg_c2g_enter_room_rsp>().seatid();
        seated.room = reply.as<msg_c2g_enter_room_rsp>().roomid();
        tableInfo(seated);
        return seated;
    }

    msg_g2c_roulette_table_info tableInfo(Seated& seated) {
        // Drops older table messages, so that the wait below returns the answer to this request.
        // That makes the method usable again later to reread the bets.
        seated.player.gate->clear(9, 1);
        seated.player.gate->send(7, 1, 0);
        const auto info = seated.player.gate->waitFor(9, 1);
        EXPECT_TRUE(info) << "no table info";
        return info ? info->as<msg_g2c_roulette_table_info>() : msg_g2c_roulette_table_info{};
    }

    // Takes the combination as it is, seat included, so that a test can also bet in another seat's
    // name; betOwn() fills in the player's own.
    ServerPacket bet(Seated& seated, std::int64_t comb, std::int64_t amount) {
        msg_c2g_roulette_bet request;
        request.set_comb(comb);
        request.set_bet(amount);
        return ask(seated.player, 9, 3, 0, &request, 4);
    }
    ServerPacket betOwn(Seated& seated, std::int64_t mask, std::int64_t amount) {
        return bet(seated, combOf(seated.seat, mask), amount);
    }
    ServerPacket move(Seated& seated, std::int64_t from, std::int64_t to) {
        msg_c2g_roulette_change_bet request;
        request.set_bet_from(from);
        request.set_bet_to(to);
        return ask(seated.player, 9, 5, 0, &request, 6);
    }
    ServerPacket takeBack(Seated& seated, std::int64_t comb) {
        msg_c2g_roulette_undo_bet request;
        request.set_comb(comb);
        return ask(seated.player, 9, 7, 0, &request, 8);
    }
    // The spin comes only when everyone at the table is ready, so call this for a player who is
    // alone or the last still betting.
    msg_g2c_roulette_roll readyAndSpin(Seated& seated) {
        seated.player.gate->send(9, 9, 0);
        const auto spin = seated.player.gate->waitFor(9, 11);
        EXPECT_TRUE(spin) << "no spin";
        return spin ? spin->as<msg_g2c_roulette_roll>() : msg_g2c_roulette_roll{};
    }
    std::int64_t chips(Seated& seated) { return userInfo(seated.player, seated.player.uid).chips(); }
};

TEST_F(RouletteTest, EveryKindOfBetIsPaidByTheServersTableAtTheSpin) {
    startServer();
    Seated ann = sitDown("device-ann");
    const msg_g2c_roulette_table_info info = tableInfo(ann);
    EXPECT_EQ(info.state(), roulette_state_betting);
    EXPECT_GT(info.time_left(), 50);
    EXPECT_EQ(info.bets_size(), 0);

    // The stakes add up to 94, which stays within the table limit of 100, so none of them is
    // refused for its size.
    const std::map<std::int64_t, std::int64_t> stakes = {
        {numbers({17}), 1},
        {0x1, 2},
        {numbers({17, 20}), 3},
        {0x3, 1},
        {numbers({16, 17, 18}), 4},
        {numbers({13, 14, 16, 17}), 5},
        {0x1F, 2},
        {numbers({13, 14, 15, 16, 17, 18}), 6},
        {0x3FFC000, 7},
        {0x1249249248, 8},
        {kRed, 9},
        {0x156AA55AA8, 10},
        {0x1555555554, 11},
        {0xFFFFC, 12},
        {0x3FFFF00000, 13},
    };
    std::int64_t staked = 0;
    for (const auto& [mask, amount] : stakes) {
        const ServerPacket accepted = betOwn(ann, mask, amount);
        EXPECT_EQ(accepted.code, 46) << std::hex << mask;
        EXPECT_EQ(accepted.as<msg_g2c_roulette_bet>().comb(), combOf(ann.seat, mask));
        EXPECT_EQ(accepted.as<msg_g2c_roulette_bet>().bet(), amount);
        staked += amount;
    }
    EXPECT_EQ(tableInfo(ann).bets_size(), static_cast<int>(stakes.size()));

    const msg_g2c_roulette_roll spin = readyAndSpin(ann);
    ASSERT_GE(spin.number(), 1);
    ASSERT_LE(spin.number(), 38);
    std::map<std::int64_t, std::int64_t> expected;
    std::int64_t paid = 0;
    // The number is not known beforehand, so the expected wins are worked out from the pay table
    // for whatever came up. Losing bets are left out, which means the server must not list them
    // either.
    for (const auto& [mask, amount] : stakes) {
        const std::int64_t back = RoulettePayTable::payout(mask, amount, spin.number());
        if (back > 0)
            expected[combOf(ann.seat, mask)] = back;
        paid += back;
    }
    std::map<std::int64_t, std::int64_t> winners;
    for (const msg_roulette_settle& winner : spin.winners())
        winners[winner.comb()] = winner.win();
    EXPECT_EQ(winners, expected) << "number " << spin.number();
    // If 17 comes up, the straight, split, street, corner, six line, dozen, column, black, odd and
    // 1 to 18 return 36 + 54 + 48 + 45 + 36 + 21 + 24 + 20 + 22 + 24 = 330, and the balance is
    // 20000 - 94 + 330 = 20236.
    EXPECT_EQ(chips(ann), kStartingChips - staked + paid);
    ASSERT_EQ(spin.expinfo_size(), 1);
    EXPECT_EQ(spin.expinfo(0).playerseat(), ann.seat);

    // Removes any earlier begin message, so that the one awaited belongs to the round after this
    // spin.
    ann.player.gate->clear(9, 2);
    ann.player.gate->send(9, 12, 0);
    const auto next = ann.player.gate->waitFor(9, 2);
    ASSERT_TRUE(next) << "a new round once the spin has been seen";
    EXPECT_EQ(next->as<msg_g2c_roulette_begin>().lastnumber(), spin.number());
    const msg_g2c_roulette_table_info after = tableInfo(ann);
    ASSERT_EQ(after.history_size(), 1);
    EXPECT_EQ(after.history(0), spin.number());
    EXPECT_EQ(after.bets_size(), 0);
}

TEST_F(RouletteTest, BetsAboveTheLimitOrTheBalanceOrOffTheTableAreRefused) {
    // Fewer chips than the limit of 100, so here the balance is what refuses a bet. The second
    // half starts with 1000 to make the limit decide instead.
    startServer({"--starting-chips", "60"});
    Seated ann = sitDown("device-ann");
    EXPECT_EQ(betOwn(ann, kRed, 61).code, 47) << "above the balance";
    EXPECT_EQ(betOwn(ann, kRed, 50).code, 46);
    // 50 + 11 is within the limit, so this is refused only because accepted stakes have already
    // left the balance.
    EXPECT_EQ(betOwn(ann, numbers({17}), 11).code, 47) << "above the balance of 10 left";
    EXPECT_EQ(betOwn(ann, numbers({3, 4}), 5).code, 47) << "3 and 4 are not side by side";
    EXPECT_EQ(betOwn(ann, numbers({17}), 0).code, 47);
    EXPECT_EQ(bet(ann, combOf(ann.seat + 1, kRed), 5).code, 47) << "another seat's combination";
    // 60 less the one accepted bet of 50: the refused ones cost nothing.
    EXPECT_EQ(chips(ann), 10);

    startServer({"--starting-chips", "1000"});
    Seated bob = sitDown("device-bob");
    EXPECT_EQ(betOwn(bob, kRed, 100).code, 46);
    const ServerPacket over = betOwn(bob, numbers({17}), 1);
    EXPECT_EQ(over.code, 47) << "above the table limit of 100";
    EXPECT_EQ(over.as<msg_g2c_roulette_bet>().comb(), combOf(bob.seat, numbers({17}))) << "the refusal names the bet";
    EXPECT_EQ(takeBack(bob, combOf(bob.seat, kRed)).code, 51);
    EXPECT_EQ(chips(bob), 1000);
    // Betting ends for Bob once he is ready. The next bet would be fine in amount and place, so
    // only the timing refuses it.
    bob.player.gate->send(9, 9, 0);
    ASSERT_TRUE(bob.player.gate->waitFor(9, 10)) << "betting over";
    EXPECT_EQ(betOwn(bob, kRed, 1).code, 47) << "nothing more once ready";
}

TEST_F(RouletteTest, PlayersSeeEachOthersChipsButCannotMoveOrTakeThem) {
    startServer();
    Seated ann = sitDown("device-ann");
    Seated bob = sitDown("device-bob", ann.room);
    ASSERT_NE(ann.seat, bob.seat);

    EXPECT_EQ(betOwn(ann, kRed, 20).code, 46);
    // The others get the same message that answers the bettor, with the bettor's seat in the
    // combination.
    const auto seen = bob.player.gate->waitFor(9, 4);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->code, 46);
    EXPECT_EQ(seen->as<msg_g2c_roulette_bet>().comb(), combOf(ann.seat, kRed));
    EXPECT_EQ(tableInfo(bob).bets(0), combOf(ann.seat, kRed));

    // Tried towards his own seat and towards hers, so neither form lets him move her chip.
    EXPECT_EQ(move(bob, combOf(ann.seat, kRed), combOf(bob.seat, numbers({5}))).code, 50);
    EXPECT_EQ(move(bob, combOf(ann.seat, kRed), combOf(ann.seat, numbers({5}))).code, 50);
    EXPECT_EQ(takeBack(bob, combOf(ann.seat, kRed)).code, 52);
    EXPECT_EQ(takeBack(bob, combOf(bob.seat, kRed)).code, 52) << "bob has no chip there";
    EXPECT_EQ(chips(ann), kStartingChips - 20);
    EXPECT_EQ(chips(bob), kStartingChips);

    // Clears Bob's earlier messages, as the refusals and Ann's first bet used the same numbers
    // that are awaited after the move.
    bob.player.gate->clear();
    const ServerPacket moved = move(ann, combOf(ann.seat, kRed), combOf(ann.seat, numbers({5})));
    EXPECT_EQ(moved.code, 49);
    const auto left = bob.player.gate->waitFor(9, 8);
    const auto arrived = bob.player.gate->waitFor(9, 4);
    ASSERT_TRUE(left && arrived) << "to the others a move is a take-back and a bet";
    EXPECT_EQ(left->as<msg_g2c_roulette_undo_bet>().comb(), combOf(ann.seat, kRed));
    EXPECT_EQ(arrived->as<msg_g2c_roulette_bet>().comb(), combOf(ann.seat, numbers({5})));
    EXPECT_EQ(arrived->as<msg_g2c_roulette_bet>().bet(), 20);
    // An empty mask is answered with 51 but returns no chips, as the unchanged balance shows.
    EXPECT_EQ(takeBack(ann, combOf(ann.seat, 0)).code, 51) << "a chip dropped off the table changes nothing";
    EXPECT_EQ(chips(ann), kStartingChips - 20);

    // One ready player is not enough while another is still betting, so no spin may follow yet.
    ann.player.gate->send(9, 9, 0);
    EXPECT_TRUE(bob.player.gate->nothingFor(9, 11)) << "bob is still betting";
    bob.player.gate->send(9, 9, 0);
    const auto spin = bob.player.gate->waitFor(9, 11);
    ASSERT_TRUE(spin) << "everyone is ready";
}

TEST_F(RouletteTest, ARoundWhereNobodyBetsStillSpinsAndStartsTheNext) {
    startServer();
    Seated ann = sitDown("device-ann");
    const msg_g2c_roulette_roll spin = readyAndSpin(ann);
    EXPECT_EQ(spin.winners_size(), 0);
    // Nobody staked, so no entry is made even for the player at the table; a round with one bettor
    // had one.
    EXPECT_EQ(spin.expinfo_size(), 0);
    EXPECT_EQ(chips(ann), kStartingChips);
    ann.player.gate->clear(9, 2);
    ann.player.gate->send(9, 12, 0);
    const auto next = ann.player.gate->waitFor(9, 2);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->as<msg_g2c_roulette_begin>().lastnumber(), spin.number());
}

TEST_F(RouletteTest, StakesOfARoundCutShortByAKillAreReturnedAtTheNextStart) {
    startServer();
    Seated ann = sitDown("device-ann");
    EXPECT_EQ(betOwn(ann, kRed, 60).code, 46);
    EXPECT_EQ(betOwn(ann, numbers({17}), 40).code, 46);
    // Puts both stakes on red before the kill, so what comes back must reflect the move: 100 once,
    // not the 40 counted on both places.
    EXPECT_EQ(move(ann, combOf(ann.seat, numbers({17})), combOf(ann.seat, kRed)).code, 49);
    EXPECT_EQ(chips(ann), kStartingChips - 100);
    server->kill();
    // Started again with the same arguments, and the same device name then leads to the same
    // account.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());
    Player again = join("device-ann");
    EXPECT_EQ(userInfo(again, again.uid).chips(), kStartingChips) << "every acknowledged stake came back once";
    // A second start must find nothing left to return; otherwise the balance would rise above
    // 20000.
    restartServer();
    Player third = join("device-ann");
    EXPECT_EQ(userInfo(third, third.uid).chips(), kStartingChips);
}

TEST_F(RouletteTest, LeavingWhileBettingTakesTheStakesBack) {
    startServer();
    Seated ann = sitDown("device-ann");
    Seated bob = sitDown("device-bob", ann.room);
    EXPECT_EQ(betOwn(ann, kRed, 30).code, 46);
    EXPECT_EQ(ask(ann.player, 7, 6, 0, nullptr, 7).code, 0);
    EXPECT_EQ(chips(ann), kStartingChips);
    EXPECT_EQ(tableInfo(bob).bets_size(), 0);
    // Ann no longer counts towards everyone being ready, so Bob alone brings on the spin.
    const msg_g2c_roulette_roll spin = readyAndSpin(bob);
    EXPECT_EQ(spin.winners_size(), 0) << "ann's chips left with her";
}

} // namespace
