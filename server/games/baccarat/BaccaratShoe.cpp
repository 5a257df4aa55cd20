/*
 * Builds, orders and deals the 312 cards of a shoe. shuffledShoe() mixes the ordered decks and
 * places the cut card, while stacked() gives a known order for the public constructor. draw()
 * moves _next through the cards, and left() and cutCardReached() follow from it.
 */
#include "server/games/baccarat/BaccaratShoe.h"

#include <algorithm>
#include <utility>

namespace server {

BaccaratShoe::Cards BaccaratShoe::ordered() {
    Cards cards;
    cards.reserve(kCards);
    for (std::size_t deck = 0; deck < kDecks; ++deck) {
        for (unsigned suit = 1; suit <= 4; ++suit) {
            for (unsigned point = 2; point <= 14; ++point)
                cards.push_back(static_cast<unsigned char>(suit << 4 | point));
        }
    }
    return cards;
}

BaccaratShoe::Cards BaccaratShoe::shuffled(const Uniform& uniform) {
    Cards cards = ordered();
    for (std::size_t i = cards.size() - 1; i > 0; --i)
        std::swap(cards[i], cards[uniform(static_cast<std::uint32_t>(i + 1))]);
    return cards;
}

BaccaratShoe::Cards BaccaratShoe::stacked(const Cards& top) {
    Cards rest = ordered();
    Cards cards;
    cards.reserve(kCards);
    for (unsigned char card : top) {
        const auto copy = std::find(rest.begin(), rest.end(), card);
        // A seventh copy of a card is skipped, so the shoe keeps its 312 cards.
        if (copy == rest.end())
            continue;
        rest.erase(copy);
        cards.push_back(card);
    }
    cards.insert(cards.end(), rest.begin(), rest.end());
    return cards;
}

std::size_t BaccaratShoe::burnCount(unsigned char firstCard) {
    const unsigned point = firstCard & 0x0F;
    if (point == 14)
        return 1;
    // A king, point 13, counts ten.
    return std::min(point, 10u);
}

// The cut is held to the size of _cards, which is declared first and so already filled.
BaccaratShoe::BaccaratShoe(Cards cards, std::size_t cutFromEnd)
    : _cards(std::move(cards)), _cutFromEnd(std::min(cutFromEnd, _cards.size())) {}

BaccaratShoe BaccaratShoe::shuffledShoe(const Uniform& uniform) {
    Cards cards = shuffled(uniform);
    // uniform(31) gives 0 to 30, so the cut lies 60 to 90 cards from the end.
    const std::size_t cut = kCutFromEndMin + uniform(kCutFromEndMax - kCutFromEndMin + 1);
    return BaccaratShoe(std::move(cards), cut);
}

unsigned char BaccaratShoe::draw() {
    if (_next >= _cards.size())
        return 0;
    return _cards[_next++];
}

} // namespace server
