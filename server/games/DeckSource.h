#pragma once

#include <array>
#include <cstddef>

namespace server {

// Where the 52-card games get a fresh deck for every hand, in dealing order. Card bytes as the
// client reads them: high nibble the suit (1 diamond .. 4 spade), low nibble the point (2 .. 14).
class DeckSource {
public:
    static constexpr std::size_t kCards = 52;
    using Deck = std::array<unsigned char, kCards>;

    virtual ~DeckSource() = default;
    virtual Deck next() = 0;

    // Diamonds to spades, two to ace within a suit.
    static Deck ordered();
};

} // namespace server
