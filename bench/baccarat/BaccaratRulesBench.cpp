// The rules of the baccarat table on the server: a shoe shuffled as a table shuffles it, and
// coups dealt and paid from it as a round deals them.

#include "server/games/baccarat/BaccaratCoup.h"
#include "server/games/baccarat/BaccaratPayTable.h"
#include "server/games/baccarat/BaccaratShoe.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using server::BaccaratCoup;
using server::BaccaratPayTable;
using server::BaccaratShoe;

BaccaratShoe::Uniform seeded(std::mt19937& generator) {
    return [&generator](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
    };
}

void ShuffleAShoe(benchmark::State& state) {
    std::mt19937 generator(1);
    const BaccaratShoe::Uniform uniform = seeded(generator);
    for (auto _ : state)
        benchmark::DoNotOptimize(BaccaratShoe::shuffledShoe(uniform));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShuffleAShoe);

// One coup dealt and the three bets settled; a new shoe when the cut card comes up.
void DealAndPayACoup(benchmark::State& state) {
    std::mt19937 generator(2);
    const BaccaratShoe::Uniform uniform = seeded(generator);
    BaccaratShoe shoe = BaccaratShoe::shuffledShoe(uniform);
    std::int64_t returned = 0;
    for (auto _ : state) {
        if (shoe.cutCardReached())
            shoe = BaccaratShoe::shuffledShoe(uniform);
        const BaccaratCoup coup = BaccaratCoup::deal([&] { return shoe.draw(); });
        const BaccaratCoup::Area winner = coup.winner();
        for (BaccaratCoup::Area bet : {BaccaratCoup::Area::Player, BaccaratCoup::Area::Banker, BaccaratCoup::Area::Tie})
            returned += BaccaratPayTable::returned(bet, 100, winner);
    }
    benchmark::DoNotOptimize(returned);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DealAndPayACoup);

} // namespace
