/*
 * Plays one coup as pure rules over card bytes. deal() pulls the cards from the caller's draw
 * function, decides the third cards from the points of the first two, and winner() then compares
 * the finished hands.
 */
#include "server/games/baccarat/BaccaratCoup.h"

namespace server {

int BaccaratCoup::value(unsigned char card) {
    const int point = card & 0x0F;
    if (point == 14)
        return 1;
    return point >= 10 ? 0 : point;
}

int BaccaratCoup::points(const Cards& cards) {
    int sum = 0;
    for (unsigned char card : cards)
        sum += value(card);
    // An 8 and a 7 make 15, which counts 5.
    return sum % 10;
}

bool BaccaratCoup::bankerDraws(int bankerPoints, std::optional<int> playerThird) {
    if (!playerThird)
        return bankerPoints <= 5;
    const int third = *playerThird;
    switch (bankerPoints) {
    case 0:
    case 1:
    case 2: return true;
    case 3: return third != 8;
    case 4: return third >= 2 && third <= 7;
    case 5: return third >= 4 && third <= 7;
    case 6: return third >= 6 && third <= 7;
    default: return false;
    }
}

BaccaratCoup BaccaratCoup::deal(const Draw& draw) {
    BaccaratCoup coup;
    for (int round = 0; round < 2; ++round) {
        coup._player.push_back(draw());
        coup._banker.push_back(draw());
    }
    const int player = points(coup._player);
    const int banker = points(coup._banker);
    // A natural ends the coup at four cards, before either drawing rule is asked.
    if (isNatural(player) || isNatural(banker))
        return coup;
    std::optional<int> playerThird;
    if (playerDraws(player)) {
        coup._player.push_back(draw());
        // The banker's rule takes the value, not the byte: a king (0x1D) passes on 0.
        playerThird = value(coup._player.back());
    }
    if (bankerDraws(banker, playerThird))
        coup._banker.push_back(draw());
    return coup;
}

BaccaratCoup::Area BaccaratCoup::winner() const {
    const int player = points(_player);
    const int banker = points(_banker);
    if (player == banker)
        return Area::Tie;
    return player > banker ? Area::Player : Area::Banker;
}

} // namespace server
