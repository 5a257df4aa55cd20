/*
 * Runs a hand as a state machine over one list of players kept in playing order. The constructor
 * deals, posts the blinds and opens the first round; act(), timeOut() and leave() move the turn
 * until actor() is -1. The caller then calls nextStreet() until over() is true, and settle() pays
 * the pots. Each player's toAct flag decides who is still asked, and a raise sets it again for the
 * others. streetBet drives the betting and restarts each street, while totalBet keeps growing and
 * is what the pots are built from.
 */
#include "server/games/texasholdem/TexasHoldemHand.h"

#include "server/games/texasholdem/TexasHoldemEvaluator.h"

#include <algorithm>

namespace server {

TexasHoldemHand::TexasHoldemHand(const std::vector<Entry>& entries, std::int32_t button, std::int64_t smallBlind,
                                 std::int64_t bigBlind, const Deck& deck)
    : _deck(deck), _button(button), _smallBlind(smallBlind), _bigBlind(bigBlind) {
    for (const Entry& entry : entries) {
        Player player;
        player.seat = entry.seat;
        player.stack = entry.stack;
        _players.push_back(player);
    }
    // Lower seats come next; the button goes last so that its left is first.
    std::sort(_players.begin(), _players.end(), [](const Player& a, const Player& b) { return a.seat > b.seat; });
    // Seats 7, 5, 3, 1 with the button at 5 become 3, 1, 7, 5. When the button is the lowest seat
    // nothing is found, and the rotation rightly changes nothing.
    const auto afterButton =
        std::find_if(_players.begin(), _players.end(), [button](const Player& player) { return player.seat < button; });
    std::rotate(_players.begin(), afterButton, _players.end());

    // _nextCard runs on from here into the community cards, so two cards per player plus five must
    // fit in the deck.
    for (int round = 0; round < 2; ++round) {
        for (Player& player : _players)
            player.hole[round] = _deck[_nextCard++];
    }
    const std::size_t n = _players.size();
    const bool headsUp = n == 2;
    // With two players the button stands last, at index 1, and takes the small blind.
    Player& small = headsUp ? _players[1] : _players[0];
    Player& big = headsUp ? _players[0] : _players[1];
    _smallBlindSeat = small.seat;
    _bigBlindSeat = big.seat;
    post(small, smallBlind);
    post(big, bigBlind);
    // The full big blind is the bet to match even when its poster had fewer chips.
    _currentBet = bigBlind;
    _lastRaise = bigBlind;
    // The seat after the big blind opens. With three players that is index 2, the button; heads-up
    // it is the button at index 1.
    startRound(headsUp ? 1 : 2 % n);
}

// A stack shorter than the blind goes in whole, and bet() then marks the player all-in.
void TexasHoldemHand::post(Player& player, std::int64_t amount) { bet(player, std::min(amount, player.stack)); }

// Does not check the amount: callers must pass no more than the stack.
void TexasHoldemHand::bet(Player& player, std::int64_t chips) {
    player.stack -= chips;
    player.streetBet += chips;
    player.totalBet += chips;
    if (player.stack == 0)
        player.allIn = true;
}

TexasHoldemHand::Player* TexasHoldemHand::find(std::int32_t seat) {
    for (Player& player : _players)
        if (player.seat == seat)
            return &player;
    return nullptr;
}

const TexasHoldemHand::Player* TexasHoldemHand::player(std::int32_t seat) const {
    return const_cast<TexasHoldemHand*>(this)->find(seat);
}

std::int32_t TexasHoldemHand::liveCount() const {
    return static_cast<std::int32_t>(
        std::count_if(_players.begin(), _players.end(), [](const Player& player) { return !player.folded; }));
}

std::vector<std::int32_t> TexasHoldemHand::seatsInOrder() const {
    std::vector<std::int32_t> seats;
    for (const Player& player : _players)
        seats.push_back(player.seat);
    return seats;
}

// A betting round needs two players who can still bet; otherwise the cards are just dealt.
void TexasHoldemHand::startRound(std::size_t first) {
    const auto able = std::count_if(_players.begin(), _players.end(), [this](const Player& p) { return canAct(p); });
    // A lone player who can bet is still asked if short of the current bet. With blinds 10/20 and
    // the big blind all-in for 15, the small blind must call or fold; had the small blind been the
    // one all-in, nobody would act.
    const bool betting = able >= 2 || (able == 1 && [this] {
                             for (const Player& p : _players)
                                 if (canAct(p) && p.streetBet < _currentBet)
                                     return true;
                             return false;
                         }());
    for (Player& player : _players) {
        // The big blind is marked too, though it has matched the bet, so it gets its turn when
        // everyone just calls.
        player.toAct = betting && canAct(player);
        player.mayRaise = true;
    }
    _actor = kNobody;
    const std::size_t n = _players.size();
    for (std::size_t step = 0; step < n && betting; ++step) {
        const std::size_t index = (first + step) % n;
        if (_players[index].toAct) {
            _actor = index;
            break;
        }
    }
}

void TexasHoldemHand::passTurn(std::size_t from) {
    _actor = kNobody;
    // Ends the hand's betting at once when one player is left, even if that player is still marked
    // to act.
    if (liveCount() <= 1)
        return;
    const std::size_t n = _players.size();
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t index = (from + step) % n;
        if (_players[index].toAct && canAct(_players[index])) {
            _actor = index;
            return;
        }
    }
}

std::int32_t TexasHoldemHand::actor() const { return _actor == kNobody ? -1 : _players[_actor].seat; }

std::int64_t TexasHoldemHand::toCall(std::int32_t seat) const {
    const Player* found = player(seat);
    if (!found)
        return 0;
    // A short stack sees what it can pay: facing 100 with 60 left, this is 60.
    return std::min(std::max<std::int64_t>(_currentBet - found->streetBet, 0), found->stack);
}

bool TexasHoldemHand::mayRaise(std::int32_t seat) const {
    const Player* found = player(seat);
    // Chips must be left over after calling; otherwise going all-in is no more than a call.
    return found && found->mayRaise && found->stack > _currentBet - found->streetBet;
}

void TexasHoldemHand::raiseTo(Player& player, std::int64_t total) {
    // Measured against the old bet, so it must come before _currentBet changes. After a raise from
    // 40 to 100 the last raise is 60; an all-in to 130 adds 30, is not full, and leaves the next
    // minimum at 190.
    const std::int64_t raise = total - _currentBet;
    const bool full = raise >= _lastRaise;
    if (full)
        _lastRaise = raise;
    _currentBet = total;
    for (Player& other : _players) {
        if (&other == &player || !canAct(other))
            continue;
        // toAct is read before it is set below: it tells who had already acted. Those may only
        // call or fold after a short all-in, while players still waiting keep their right to
        // raise.
        if (full)
            other.mayRaise = true;
        else if (!other.toAct)
            other.mayRaise = false;
        other.toAct = true;
    }
}

std::optional<TexasHoldemHand::Action> TexasHoldemHand::act(std::int32_t seat, bool fold, std::int64_t chips) {
    // Every refusal in this method returns before any chips or flags change, so the actor can
    // simply try again.
    if (_actor == kNobody || _players[_actor].seat != seat || chips < 0)
        return std::nullopt;
    Player& player = _players[_actor];
    const std::int64_t need = std::max<std::int64_t>(_currentBet - player.streetBet, 0);
    Action action{seat, Move::Check, 0};
    if (fold) {
        player.folded = true;
        action.move = Move::Fold;
    } else if (chips > player.stack) {
        return std::nullopt;
    } else if (chips == 0) {
        if (need > 0)
            return std::nullopt;
    } else if (chips == player.stack) {
        const std::int64_t total = player.streetBet + chips;
        if (total > _currentBet && !player.mayRaise)
            return std::nullopt;
        bet(player, chips);
        if (total > _currentBet)
            raiseTo(player, total);
        action = {seat, Move::AllIn, chips};
    } else if (chips == need) {
        bet(player, chips);
        action = {seat, Move::Call, chips};
    } else {
        const std::int64_t total = player.streetBet + chips;
        // Anything between a call and the minimum raise is refused. With a bet of 20, a last raise
        // of 20 and 10 already in, the player must add at least 30.
        if (chips < need || !player.mayRaise || total < minRaiseTo())
            return std::nullopt;
        bet(player, chips);
        raiseTo(player, total);
        action = {seat, Move::Raise, chips};
    }
    // Cleared before passing on, since passTurn() can come round to the same player.
    player.toAct = false;
    passTurn(_actor);
    return action;
}

std::optional<TexasHoldemHand::Action> TexasHoldemHand::timeOut() {
    const std::int32_t seat = actor();
    if (seat < 0)
        return std::nullopt;
    return act(seat, toCall(seat) > 0, 0);
}

bool TexasHoldemHand::leave(std::int32_t seat) {
    Player* found = find(seat);
    if (!found || found->folded || over())
        return false;
    if (actor() == seat) {
        act(seat, true, 0);
        return true;
    }
    // Out of turn the turn stays where it is; chips already bet remain in totalBet and so in the
    // pots.
    found->folded = true;
    found->toAct = false;
    // With one player left nobody needs to act, though the actor's own flag may still be set.
    if (liveCount() <= 1)
        _actor = kNobody;
    else if (_actor != kNobody && !_players[_actor].toAct)
        passTurn(_actor);
    return true;
}

bool TexasHoldemHand::over() const { return liveCount() <= 1 || _street == Street::Showdown; }

std::vector<unsigned char> TexasHoldemHand::nextStreet() {
    std::vector<unsigned char> dealt;
    // An empty result means either a refusal here or the step from river to showdown; street()
    // tells them apart.
    if (!bettingDone() || over())
        return dealt;
    for (Player& player : _players)
        player.streetBet = 0;
    _currentBet = 0;
    // With the bet back at 0, this makes the big blind the smallest opening bet.
    _lastRaise = _bigBlind;
    const int cards = _street == Street::PreFlop ? 3 : _street == Street::River ? 0 : 1;
    // Relies on Street listing the streets in playing order.
    _street = static_cast<Street>(static_cast<int>(_street) + 1);
    for (int i = 0; i < cards; ++i)
        dealt.push_back(_deck[_nextCard++]);
    _board.insert(_board.end(), dealt.begin(), dealt.end());
    if (_street == Street::Showdown)
        _actor = kNobody;
    else
        startRound(0);
    return dealt;
}

std::vector<TexasHoldemPots::Pot> TexasHoldemHand::pots() const {
    std::vector<TexasHoldemPots::Stake> stakes;
    // Folded players are passed along as well, since their chips are part of the pots.
    for (const Player& player : _players)
        stakes.push_back({player.seat, player.totalBet, player.folded});
    return TexasHoldemPots::build(stakes);
}

std::vector<TexasHoldemHand::Result> TexasHoldemHand::settle() {
    std::vector<Result> results;
    // The _settled flag keeps a second call from paying the stacks twice.
    if (!over() || _settled)
        return results;
    _settled = true;
    std::map<std::int32_t, std::uint32_t> strength;
    const bool showdown = liveCount() > 1;
    for (const Player& player : _players) {
        if (player.folded)
            continue;
        // The last player standing wins unseen, perhaps before the board is complete, so the cards
        // are not evaluated and the strength is a mere placeholder.
        if (!showdown) {
            strength[player.seat] = 0;
            continue;
        }
        // Several live players here mean the showdown was reached, so the board has five cards and
        // fills the other places.
        unsigned char cards[7] = {player.hole[0], player.hole[1]};
        std::copy(_board.begin(), _board.end(), cards + 2);
        strength[player.seat] = TexasHoldemEvaluator::evaluate(cards, 2 + static_cast<int>(_board.size()));
    }
    const auto shares = TexasHoldemPots::award(pots(), strength, seatsInOrder());
    for (const Player& player : _players) {
        const auto found = shares.find(player.seat);
        if (found == shares.end())
            continue;
        find(player.seat)->stack += found->second.chips;
        results.push_back({player.seat, found->second.chips, found->second.pots});
    }
    return results;
}

} // namespace server
