#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace server {

// One coup of punto banco: two cards each to the player and the banker, then at most one more
// each by the fixed drawing rules, and the hand nearer to nine wins.
//
//   Either hand 8 or 9 on two cards (a natural): both stand.
//   Player: draws on 0-5, stands on 6-7.
//   Banker, when the player stood: draws on 0-5, stands on 6-7.
//   Banker, when the player drew, by the player's third card (its value 0-9):
//     0-2 draws; 3 draws unless it is 8; 4 draws on 2-7; 5 draws on 4-7; 6 draws on 6-7; 7 stands.
class BaccaratCoup {
public:
    // The areas a bet is placed on, numbered as on the wire.
    enum class Area : std::int32_t { Tie = 1, Banker = 2, Player = 3 };

    using Cards = std::vector<unsigned char>;
    // The next card of the shoe.
    using Draw = std::function<unsigned char()>;

    // The value of one card: 2-9 their point, tens and pictures 0, the ace 1.
    static int value(unsigned char card);
    // The points of a hand: the sum of its values, mod 10.
    static int points(const Cards& cards);
    static bool isNatural(int twoCardPoints) { return twoCardPoints >= 8; }
    static bool playerDraws(int playerPoints) { return playerPoints <= 5; }
    // `playerThird` is the value of the player's third card, nothing when the player stood.
    static bool bankerDraws(int bankerPoints, std::optional<int> playerThird);

    // Deals the coup in the order of the table: player, banker, player, banker, then the player's
    // third card and the banker's.
    static BaccaratCoup deal(const Draw& draw);

    const Cards& player() const { return _player; }
    const Cards& banker() const { return _banker; }
    Area winner() const;
    std::size_t cardCount() const { return _player.size() + _banker.size(); }

private:
    Cards _player;
    Cards _banker;
};

} // namespace server
