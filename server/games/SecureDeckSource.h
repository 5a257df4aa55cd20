#pragma once

#include "server/games/DeckSource.h"

namespace server {

// Every deck a Fisher-Yates shuffle drawn from the operating system's cryptographic generator
// (libsodium, started by the program before any table exists), so that no player can predict a
// card from the cards seen before.
class SecureDeckSource : public DeckSource {
public:
    Deck next() override;
};

} // namespace server
