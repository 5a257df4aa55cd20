// Hold'em hands per second: the room naming a winner's seven cards (the tests sort the copy in
// place, so each run starts from a fresh one) and the server deciding a showdown; and the time a
// bot takes to decide after the flop, where it counts its chances.

#include "games/texasholdem/TexasHoldemPokerLogic.h"
#include "server/games/texasholdem/TexasHoldemBot.h"
#include "server/games/texasholdem/TexasHoldemEvaluator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

using Seven = std::array<unsigned char, 7>;

// Random seven-card hands from shuffled decks, the same every run.
const std::vector<Seven>& randomHands() {
    static const std::vector<Seven> hands = [] {
        std::vector<unsigned char> deck;
        for (int suit = 1; suit <= 4; ++suit)
            for (int point = 2; point <= 14; ++point)
                deck.push_back(static_cast<unsigned char>(suit << 4 | point));
        std::mt19937 random(42);
        std::vector<Seven> made(1 << 16);
        for (Seven& hand : made) {
            std::shuffle(deck.begin(), deck.end(), random);
            std::copy(deck.begin(), deck.begin() + 7, hand.begin());
        }
        return made;
    }();
    return hands;
}

void RoomNamesSevenCards(benchmark::State& state) {
    const auto& hands = randomHands();
    std::size_t next = 0;
    for (auto _ : state) {
        Seven hand = hands[next];
        next = (next + 1) % hands.size();
        benchmark::DoNotOptimize(TexasHoldemPokerLogic::GetType(hand.data(), 7));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RoomNamesSevenCards);

void ServerEvaluatesSevenCards(benchmark::State& state) {
    const auto& hands = randomHands();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::TexasHoldemEvaluator::evaluate(hands[next].data(), 7));
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ServerEvaluatesSevenCards);

// A bot on the flop facing a bet, against `range(0)` opponents.
void BotDecidesOnTheFlop(benchmark::State& state) {
    server::TexasHoldemBot bot(11);
    server::TexasHoldemBot::View view;
    view.hole = {0x4E, 0x3D};
    view.board = {0x2E, 0x19, 0x35};
    view.opponents = static_cast<int>(state.range(0));
    view.pot = 300;
    view.toCall = 100;
    view.stack = 2000;
    view.currentBet = 100;
    view.minRaiseTo = 200;
    view.bigBlind = 20;
    for (auto _ : state)
        benchmark::DoNotOptimize(bot.decide(view));
}
BENCHMARK(BotDecidesOnTheFlop)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
