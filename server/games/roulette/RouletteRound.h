#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace server {

// The bets of one round at a roulette table: every player's stakes by mask, checked against the
// table's bets, the player's balance and the round's limit per player. A check says whether an
// action may happen; the action itself then only changes the bookkeeping, so that a table can
// check, write its transaction and change the round only once that has committed.
class RouletteRound {
public:
    enum class Refusal { None, NotABet, BadAmount, OverLimit, OverBalance, NoSuchBet };

    struct Stake {
        std::int32_t uid = 0;
        std::int32_t seat = 0;
        std::int64_t mask = 0;
        std::int64_t amount = 0;
    };
    struct Win {
        Stake stake;
        // Stake and winnings.
        std::int64_t paid = 0;
    };

    // `minimum` is the smallest chip, `limit` the most one player may have on the table.
    RouletteRound(std::int64_t minimum, std::int64_t limit) : _minimum(minimum), _limit(limit) {}

    Refusal checkPlace(std::int32_t uid, std::int64_t mask, std::int64_t amount, std::int64_t balance) const;
    void place(std::int32_t uid, std::int32_t seat, std::int64_t mask, std::int64_t amount);
    // A move onto a place already bet adds the two stakes together.
    Refusal checkMove(std::int32_t uid, std::int64_t from, std::int64_t to) const;
    void move(std::int32_t uid, std::int64_t from, std::int64_t to);
    Refusal checkTakeBack(std::int32_t uid, std::int64_t mask) const;
    void takeBack(std::int32_t uid, std::int64_t mask);

    std::int64_t stakeOn(std::int32_t uid, std::int64_t mask) const;
    std::int64_t total(std::int32_t uid) const;
    // Every stake, by player and mask.
    std::vector<Stake> stakes() const;
    std::vector<Stake> stakesOf(std::int32_t uid) const;
    void forget(std::int32_t uid) { _bets.erase(uid); }
    bool empty() const { return _bets.empty(); }

    // The winning bets when `number` comes up, by player and mask.
    std::vector<Win> winners(int number) const;

private:
    struct Player {
        std::int32_t seat = 0;
        std::map<std::int64_t, std::int64_t> stakes;
    };

    std::int64_t _minimum;
    std::int64_t _limit;
    std::map<std::int32_t, Player> _bets;
};

} // namespace server
