#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace server {

// How a bot plays a hand of Hold'em from what any player at its seat could see: its own two
// cards, the community cards and the chips on the table, never another player's cards.
// Before the flop it goes by a starting-hand score and its position; later by its hand's chance
// against random hands (a bounded Monte Carlo count) weighed against the pot odds, with a bluff
// now and then.
class TexasHoldemBot {
public:
    struct View {
        std::array<unsigned char, 2> hole{};
        std::vector<unsigned char> board;
        // Players still in the hand besides the bot.
        int opponents = 1;
        // Players who act after the bot in this round: 0 is the best position.
        int actingAfter = 0;
        // Everything bet in the hand so far, this round's bets included.
        std::int64_t pot = 0;
        std::int64_t toCall = 0;
        std::int64_t stack = 0;
        std::int64_t streetBet = 0;
        std::int64_t currentBet = 0;
        std::int64_t minRaiseTo = 0;
        std::int64_t bigBlind = 0;
        bool mayRaise = true;
    };
    // In the chips the action adds, as a player's request carries them.
    struct Decision {
        bool fold = false;
        std::int64_t chips = 0;
    };

    static constexpr int kSamples = 300;
    static constexpr float kMinThinkSeconds = 1;
    static constexpr float kMaxThinkSeconds = 3;

    explicit TexasHoldemBot(std::uint32_t seed);

    Decision decide(const View& view);
    float thinkSeconds();

    // Twice the Chen score of two hole cards: 40 for aces down to 0 for the weakest hands.
    static int startingHandScore(const std::array<unsigned char, 2>& hole);
    // The share of the pot the hand wins on average against `opponents` random hands, 0..1.
    double equity(const std::array<unsigned char, 2>& hole, const std::vector<unsigned char>& board, int opponents,
                  int samples);

private:
    Decision beforeTheFlop(const View& view);
    Decision afterTheFlop(const View& view);
    bool chance(double probability);
    static Decision check(const View& view) { return {view.toCall > 0, 0}; }
    static Decision call(const View& view) { return {false, std::min(view.toCall, view.stack)}; }
    // A raise to `total` in this round, kept legal: at least the minimum, at most every chip, a
    // call when raising is closed.
    static Decision raiseTo(const View& view, std::int64_t total);

    std::mt19937 _random;
};

} // namespace server
