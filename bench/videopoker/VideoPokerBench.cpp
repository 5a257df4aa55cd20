// Naming a hand as the video poker table does after every deal and draw: the type with the
// positions of its cards (the evaluation sorts the hand in place, so each run starts from a copy).

#include "core/Poker.h"
#include "games/videopoker/VideoPokerLogic.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using Hand = std::array<unsigned char, VideoPokerLogic::kHandSize>;

// Every five-card hand of one 52-card deck, in dealing order.
std::vector<Hand> everyHand() {
    std::vector<unsigned char> deck;
    for (unsigned char suit = Poker::Diamond; suit <= Poker::Spade; ++suit) {
        for (unsigned char point = Poker::Two; point <= Poker::Ace; ++point)
            deck.push_back(static_cast<unsigned char>(suit << 4 | point));
    }
    std::vector<Hand> hands;
    const int n = static_cast<int>(deck.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e)
                        hands.push_back({deck[a], deck[b], deck[c], deck[d], deck[e]});
    return hands;
}

void NameEveryHand(benchmark::State& state) {
    static const std::vector<Hand> hands = everyHand();
    VideoPokerLogic::Positions positions;
    std::size_t next = 0;
    for (auto _ : state) {
        Hand hand = hands[next];
        next = next + 1 == hands.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(VideoPokerLogic::GetType(hand.data(), VideoPokerLogic::kHandSize, positions));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NameEveryHand);

} // namespace
