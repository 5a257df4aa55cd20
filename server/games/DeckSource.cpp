/*
 * Builds the 52 card bytes suit by suit, from 0x12 (two of diamonds) to 0x4E (ace of spades).
 */
#include "server/games/DeckSource.h"

namespace server {

DeckSource::Deck DeckSource::ordered() {
    Deck deck{};
    std::size_t at = 0;
    for (unsigned suit = 1; suit <= 4; ++suit) {
        for (unsigned point = 2; point <= 14; ++point)
            deck[at++] = static_cast<unsigned char>(suit << 4 | point);
    }
    return deck;
}

} // namespace server
