#pragma once

#include "server/games/DeckSource.h"

#include <optional>
#include <string>
#include <vector>

namespace server {

// Decks written down beforehand, for scripted play against the sandbox (tests, demonstrations).
// The text holds one deck per line: card bytes in hexadecimal ("1E 2A 3B"), dealt first, then the
// rest of the ordered deck. The lines are dealt in turn and start over after the last.
class ScriptedDeckSource : public DeckSource {
public:
    // Nothing, with `error` set, for a text without decks, an unknown card or a card twice in a line.
    static std::optional<ScriptedDeckSource> fromText(const std::string& text, std::string& error);

    Deck next() override;

private:
    explicit ScriptedDeckSource(std::vector<Deck> decks) : _decks(std::move(decks)) {}
    static std::optional<Deck> parseLine(const std::string& line, std::string& error);

    std::vector<Deck> _decks;
    std::size_t _next = 0;
};

} // namespace server
