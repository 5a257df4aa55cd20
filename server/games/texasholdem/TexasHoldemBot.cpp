/*
 * Picks a Hold'em bot's action from one View and hands it back as a fold flag or the chips to add.
 * decide() goes by whether the board is empty: before the flop fixed thresholds on a hand score
 * choose, later the share of simulated deals the hand wins, scored by TexasHoldemEvaluator. Both
 * paths end in check, call or raiseTo, and check turns into a fold when there is a bet to call.
 * The one state kept between decisions is the random generator, shared by simulation, bluffs and
 * thinking time, so each draw shifts the ones after it.
 */
#include "server/games/texasholdem/TexasHoldemBot.h"

#include "server/games/texasholdem/TexasHoldemEvaluator.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

constexpr int kAce = 14;
constexpr double kBluffChance = 0.07;

int pointOf(unsigned char card) { return card & 0x0F; }
int suitOf(unsigned char card) { return card >> 4; }

// Chen points of the higher card, doubled.
int highCardPoints(int point) {
    switch (point) {
    case kAce: return 20;
    case 13: return 16;
    case 12: return 14;
    case 11: return 12;
    // Chen counts half the point from ten down, so doubled it is the point itself: a nine is 4.5,
    // here 9. Doubling keeps the score in whole numbers.
    default: return point;
    }
}

std::vector<unsigned char> deckWithout(const std::array<unsigned char, 2>& hole,
                                       const std::vector<unsigned char>& board) {
    std::vector<unsigned char> deck;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int point = 2; point <= kAce; ++point) {
            // Must build the same byte as the dealt cards, suit in the high nibble, or the known
            // cards would not be found and could be drawn twice.
            const auto card = static_cast<unsigned char>(suit << 4 | point);
            if (std::find(hole.begin(), hole.end(), card) == hole.end() &&
                std::find(board.begin(), board.end(), card) == board.end())
                deck.push_back(card);
        }
    }
    return deck;
}

} // namespace

TexasHoldemBot::TexasHoldemBot(std::uint32_t seed) : _random(seed) {}

bool TexasHoldemBot::chance(double probability) {
    return std::uniform_real_distribution<>(0, 1)(_random) < probability;
}

float TexasHoldemBot::thinkSeconds() {
    return std::uniform_real_distribution<float>(kMinThinkSeconds, kMaxThinkSeconds)(_random);
}

int TexasHoldemBot::startingHandScore(const std::array<unsigned char, 2>& hole) {
    const int high = std::max(pointOf(hole[0]), pointOf(hole[1]));
    const int low = std::min(pointOf(hole[0]), pointOf(hole[1]));
    // A pair doubles its card's points, with a floor of 10 that lifts twos to fours: a pair of
    // threes gives 6, raised to 10.
    if (high == low)
        return std::max(highCardPoints(high) * 2, 10);
    int score = highCardPoints(high);
    if (suitOf(hole[0]) == suitOf(hole[1]))
        score += 4;
    // Cards strictly between the two: 0 for J-10, 3 for 9-5. Four or more share the last penalty.
    const int gap = high - low - 1;
    static constexpr int kGapPenalty[] = {0, 2, 4, 8, 10};
    score -= kGapPenalty[std::min(gap, 4)];
    // Close cards below a queen gain straight chances. Suited J-10 gets 12 + 4 - 0 + 2 = 18, while
    // suited A-K stays at 20 + 4 = 24.
    if (gap <= 1 && high < 12)
        score += 2;
    return std::max(score, 0);
}

double TexasHoldemBot::equity(const std::array<unsigned char, 2>& hole, const std::vector<unsigned char>& board,
                              int opponents, int samples) {
    std::vector<unsigned char> deck = deckWithout(hole, board);
    const int missing = 5 - static_cast<int>(board.size());
    const int drawn = missing + 2 * opponents;
    // Without opponents the hand wins everything. The size test also keeps the shuffle below from
    // running past the deck.
    if (opponents <= 0 || samples <= 0 || drawn > static_cast<int>(deck.size()))
        return 1;
    double won = 0;
    unsigned char cards[7];
    for (int sample = 0; sample < samples; ++sample) {
        // A partial shuffle: the first `drawn` places get random cards.
        for (int i = 0; i < drawn; ++i) {
            // The deck is not put back in order between samples; picking from i to the end is
            // uniform whatever order it starts in.
            const int j = std::uniform_int_distribution<int>(i, static_cast<int>(deck.size()) - 1)(_random);
            std::swap(deck[i], deck[j]);
        }
        std::copy(board.begin(), board.end(), cards);
        std::copy(deck.begin(), deck.begin() + missing, cards + board.size());
        // Places 0 to 4 hold the board for everyone; 5 and 6 hold the bot's cards first, then each
        // opponent's in turn.
        cards[5] = hole[0];
        cards[6] = hole[1];
        const auto own = TexasHoldemEvaluator::evaluate(cards, 7);
        int ties = 0;
        bool lost = false;
        for (int opponent = 0; opponent < opponents && !lost; ++opponent) {
            cards[5] = deck[missing + 2 * opponent];
            cards[6] = deck[missing + 2 * opponent + 1];
            const auto other = TexasHoldemEvaluator::evaluate(cards, 7);
            lost = other > own;
            ties += other == own;
        }
        // A tied pot is split: one equal opponent makes the sample worth 1/2, two make it 1/3.
        if (!lost)
            won += 1.0 / (ties + 1);
    }
    return won / samples;
}

TexasHoldemBot::Decision TexasHoldemBot::raiseTo(const View& view, std::int64_t total) {
    if (!view.mayRaise)
        return call(view);
    // `total` counts what the bot has already bet this round, a Decision does not: a raise to 60
    // with 20 in adds 40, or 30 if that is the whole stack.
    const std::int64_t chips = std::max(total, view.minRaiseTo) - view.streetBet;
    return {false, std::min(chips, view.stack)};
}

TexasHoldemBot::Decision TexasHoldemBot::decide(const View& view) {
    if (view.stack <= 0)
        return check(view);
    return view.board.empty() ? beforeTheFlop(view) : afterTheFlop(view);
}

// Stronger hands are needed early, against a raise and against many players. Only the best
// re-raise; good hands raise an unopened pot and call a raise they can afford.
TexasHoldemBot::Decision TexasHoldemBot::beforeTheFlop(const View& view) {
    const int score = startingHandScore(view.hole);
    const int late = view.actingAfter <= 1 ? 2 : 0;
    const bool raised = view.currentBet > view.bigBlind;
    const std::int64_t raiseSize = std::max(view.currentBet * 3, view.bigBlind * 3);
    // Position gives no bonus here, so a late seat cannot lift a middling hand into re-raising.
    if (score >= 24)
        return raiseTo(view, raiseSize);
    if (score + late >= 18) {
        if (!raised)
            return raiseTo(view, raiseSize);
        return view.toCall <= view.stack / 3 ? call(view) : check(view);
    }
    if (score + late >= 12)
        return view.toCall <= view.bigBlind * 3 ? call(view) : check(view);
    // The random draw comes last, so it is spent only when a bluff is possible.
    if (late && !raised && chance(kBluffChance))
        return raiseTo(view, raiseSize);
    if (score + late >= 9 && view.toCall <= view.bigBlind)
        return call(view);
    return check(view);
}

TexasHoldemBot::Decision TexasHoldemBot::afterTheFlop(const View& view) {
    const double share = equity(view.hole, view.board, view.opponents, kSamples);
    // What a fair share would be among the players still in; a hand well above it is strong.
    const double fair = 1.0 / (view.opponents + 1);
    const std::int64_t pot = std::max<std::int64_t>(view.pot, view.bigBlind);
    if (view.toCall == 0) {
        if (share > std::max(0.6, fair * 1.5))
            return raiseTo(view, pot * 2 / 3);
        if (chance(kBluffChance))
            return raiseTo(view, pot / 2);
        return check(view);
    }
    // Calling 50 into a pot of 100 needs 50/150, about 0.33; the margin below asks for 0.38
    // because the share is a sampled estimate.
    const double potOdds = static_cast<double>(view.toCall) / static_cast<double>(pot + view.toCall);
    if (share > std::max(0.75, fair * 2))
        return raiseTo(view, view.currentBet + pot * 3 / 4);
    if (share >= potOdds + 0.05)
        return call(view);
    return check(view);
}

} // namespace server
