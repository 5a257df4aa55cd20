/*
 * Parses written decks and deals them in rotation. fromText() turns each line that is not blank
 * into a full deck through parseLine() and stops at the first bad one. It refuses a text without
 * decks, so next() can count on at least one.
 */
#include "server/games/ScriptedDeckSource.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace server {

namespace {

bool isCard(unsigned value) {
    const unsigned suit = value >> 4;
    const unsigned point = value & 0x0F;
    return value <= 0xFF && suit >= 1 && suit <= 4 && point >= 2 && point <= 14;
}

} // namespace

std::optional<ScriptedDeckSource> ScriptedDeckSource::fromText(const std::string& text, std::string& error) {
    std::vector<Deck> decks;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const std::optional<Deck> deck = parseLine(line, error);
        if (!deck)
            return std::nullopt;
        decks.push_back(*deck);
    }
    if (decks.empty()) {
        error = "no decks";
        return std::nullopt;
    }
    return ScriptedDeckSource(std::move(decks));
}

std::optional<DeckSource::Deck> ScriptedDeckSource::parseLine(const std::string& line, std::string& error) {
    std::vector<unsigned char> top;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        unsigned value = 0;
        // The whole word must be a hexadecimal number: "0x1E" stops at the x and is refused.
        const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        const bool known = failure == std::errc() && end == word.data() + word.size() && isCard(value);
        if (!known || std::find(top.begin(), top.end(), value) != top.end()) {
            error = "card " + word + (known ? " twice in: " : " unknown in: ") + line;
            return std::nullopt;
        }
        top.push_back(static_cast<unsigned char>(value));
    }
    Deck deck{};
    // `top` holds distinct valid cards, so at most 52, and the copy fits; the rest fill exactly
    // the places left.
    const auto afterTop = std::copy(top.begin(), top.end(), deck.begin());
    const Deck rest = ordered();
    std::copy_if(rest.begin(), rest.end(), afterTop,
                 [&](unsigned char card) { return std::find(top.begin(), top.end(), card) == top.end(); });
    return deck;
}

DeckSource::Deck ScriptedDeckSource::next() {
    const Deck deck = _decks[_next];
    // With two decks _next runs 0, 1, 0.
    _next = (_next + 1) % _decks.size();
    return deck;
}

} // namespace server
