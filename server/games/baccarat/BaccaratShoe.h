#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace server {

// The six-deck shoe of a baccarat table, in dealing order, with the cut card in it. Card bytes as
// the client reads them: high nibble the suit (1 diamond .. 4 spade), low nibble the point
// (2 .. 14, the ace 14).
//
// A new shoe turns its first card face up and burns as many cards as that card counts (an ace
// one, a ten or a picture ten, any other its point), so no player sees the top of the shoe. The
// coup that reaches the cut card is played out; the next coup starts a new shoe.
class BaccaratShoe {
public:
    static constexpr std::size_t kDecks = 6;
    static constexpr std::size_t kCards = kDecks * 52;
    // The cut card lies this many cards, at the least and at the most, before the end of the
    // shoe; its place changes from shoe to shoe so that the last coups cannot be counted out.
    static constexpr std::size_t kCutFromEndMin = 60;
    static constexpr std::size_t kCutFromEndMax = 90;

    using Cards = std::vector<unsigned char>;
    // A number drawn uniformly from 0 .. bound - 1.
    using Uniform = std::function<std::uint32_t(std::uint32_t bound)>;

    // Six decks, each diamonds to spades and two to ace within a suit.
    static Cards ordered();
    // A Fisher-Yates shuffle of the six decks.
    static Cards shuffled(const Uniform& uniform);
    // The cards of a shoe with `top` dealt first and the rest of the six decks after them in
    // order; a card of `top` takes one of its six copies.
    static Cards stacked(const Cards& top);
    // How many cards a shoe's first card burns.
    static std::size_t burnCount(unsigned char firstCard);

    // `cutFromEnd` is how many cards lie behind the cut card.
    BaccaratShoe(Cards cards, std::size_t cutFromEnd);
    // A shuffled shoe with the cut card placed by the same generator.
    static BaccaratShoe shuffledShoe(const Uniform& uniform);

    // 0 when the shoe is empty, which a shoe of six decks never is before its cut card.
    unsigned char draw();
    std::size_t left() const { return _cards.size() - _next; }
    bool cutCardReached() const { return left() <= _cutFromEnd; }

private:
    Cards _cards;
    std::size_t _next = 0;
    std::size_t _cutFromEnd = 0;
};

} // namespace server
