/*
 * Shuffles the ordered deck by swapping each place, from the last down to the second, with a
 * random place at or below it.
 */
#include "server/games/SecureDeckSource.h"

#include <sodium.h>

#include <cstdint>
#include <utility>

namespace server {

DeckSource::Deck SecureDeckSource::next() {
    Deck deck = ordered();
    for (std::size_t i = deck.size() - 1; i > 0; --i) {
        // Uniform over 0..i without modulo bias.
        const std::size_t j = randombytes_uniform(static_cast<std::uint32_t>(i + 1));
        std::swap(deck[i], deck[j]);
    }
    return deck;
}

} // namespace server
