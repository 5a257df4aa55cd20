#pragma once

#include "server/games/texasholdem/TexasHoldemPots.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace server {

// One hand of no-limit Texas Hold'em, from the blinds to the showdown, as pure rules: who acts,
// what is legal, where the chips go. Play goes round the table towards lower seat numbers (on
// every player's screen, clockwise), starting left of the button.
//
// Betting: a raise must add at least the last full raise (the big blind to open a round); an
// all-in that adds less does not reopen the betting for players who have already acted. Heads-up
// the button posts the small blind and acts first before the flop, last after it.
//
// Dealing, for scripted decks: the hole cards one at a time round the table from the button's
// left, twice, then the five community cards in order; no cards are burnt.
class TexasHoldemHand {
public:
    static constexpr int kDeckSize = 52;
    using Deck = std::array<unsigned char, kDeckSize>;

    enum class Street { PreFlop, Flop, Turn, River, Showdown };
    enum class Move { Fold, Check, Call, Raise, AllIn };

    struct Entry {
        std::int32_t seat = 0;
        std::int64_t stack = 0;
    };
    struct Player {
        std::int32_t seat = 0;
        // Chips behind, not yet bet.
        std::int64_t stack = 0;
        std::int64_t streetBet = 0;
        std::int64_t totalBet = 0;
        std::array<unsigned char, 2> hole{};
        bool folded = false;
        bool allIn = false;
        // Still to act in this betting round.
        bool toAct = false;
        // False after an all-in too short to reopen the betting for a player who had acted.
        bool mayRaise = true;
    };
    struct Action {
        std::int32_t seat = 0;
        Move move = Move::Check;
        // Chips the action added.
        std::int64_t chips = 0;
    };
    struct Result {
        std::int32_t seat = 0;
        std::int64_t won = 0;
        std::vector<int> pots;
    };

    // At least two entries with chips; the button must be one of their seats.
    TexasHoldemHand(const std::vector<Entry>& entries, std::int32_t button, std::int64_t smallBlind,
                    std::int64_t bigBlind, const Deck& deck);

    // The seat that must act now; -1 when the betting round is over.
    std::int32_t actor() const;
    // How many chips the actor needs to call (at most its stack).
    std::int64_t toCall(std::int32_t seat) const;
    // The smallest total street bet a raise may make.
    std::int64_t minRaiseTo() const { return _currentBet + _lastRaise; }
    bool mayRaise(std::int32_t seat) const;

    // An action of the actor, in the chips it adds: a fold, 0 to check, the call amount, more
    // to raise, or every chip left. Nothing for an action the rules refuse.
    std::optional<Action> act(std::int32_t seat, bool fold, std::int64_t chips);
    // The actor's time is up: a check when it costs nothing, else a fold; nothing when nobody acts.
    std::optional<Action> timeOut();
    // A player leaving folds at once, out of turn too; false when it changes nothing.
    bool leave(std::int32_t seat);

    bool bettingDone() const { return actor() < 0; }
    // Everyone but one folded, or the river's betting is over.
    bool over() const;
    // Ends a finished betting round and deals the next street's community cards; at the river,
    // moves to the showdown and deals nothing.
    std::vector<unsigned char> nextStreet();
    // The pots and each winner's share, paid into the winners' stacks; once, when the hand is over.
    std::vector<Result> settle();

    Street street() const { return _street; }
    std::int32_t button() const { return _button; }
    std::int32_t smallBlindSeat() const { return _smallBlindSeat; }
    std::int32_t bigBlindSeat() const { return _bigBlindSeat; }
    std::int64_t smallBlind() const { return _smallBlind; }
    std::int64_t bigBlind() const { return _bigBlind; }
    std::int64_t currentBet() const { return _currentBet; }
    const std::vector<unsigned char>& board() const { return _board; }
    // In the order of play, the button's left first.
    const std::vector<Player>& players() const { return _players; }
    const Player* player(std::int32_t seat) const;
    std::int32_t liveCount() const;
    // The pots as they stand: everything bet so far.
    std::vector<TexasHoldemPots::Pot> pots() const;
    std::vector<std::int32_t> seatsInOrder() const;

private:
    Player* find(std::int32_t seat);
    void post(Player& player, std::int64_t amount);
    void bet(Player& player, std::int64_t chips);
    void raiseTo(Player& player, std::int64_t total);
    void startRound(std::size_t first);
    void passTurn(std::size_t from);
    bool canAct(const Player& player) const { return !player.folded && !player.allIn; }

    std::vector<Player> _players;
    Deck _deck;
    std::size_t _nextCard = 0;
    std::vector<unsigned char> _board;
    Street _street = Street::PreFlop;
    std::int32_t _button = -1;
    std::int32_t _smallBlindSeat = -1;
    std::int32_t _bigBlindSeat = -1;
    std::int64_t _smallBlind = 0;
    std::int64_t _bigBlind = 0;
    std::int64_t _currentBet = 0;
    std::int64_t _lastRaise = 0;
    // Index into _players of the actor; npos when nobody is to act.
    std::size_t _actor = kNobody;
    bool _settled = false;

    static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
};

} // namespace server
