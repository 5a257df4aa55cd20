#pragma once

#include "common/GameType.h"
#include "server/data/Jackpots.h"
#include "server/data/RoundsInFlight.h"
#include "server/games/DeckSource.h"
#include "server/games/videopoker/VideoPokerHand.h"
#include "server/net/MessageId.h"
#include "server/rooms/GameTable.h"
#include "server/rooms/RoundResult.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace server {

class TableContext;
struct RoomKind;
struct TableServices;

// The video poker table: each seated player plays hands of their own (deal, one draw, result),
// paid by VideoPokerPayTable from a fresh deck per hand; every result is shown to the whole room.
// A request the rules refuse is answered with the refusal code and logged here, and changes
// nothing; the table returns false only for messages it does not know.
class VideoPokerTable : public GameTable {
public:
    static constexpr std::int32_t kGame = e_game_type_videopoker;

    VideoPokerTable(TableContext& context, DeckSource& decks);

    void onSeated(std::int32_t, std::int32_t) override {}
    void onRoomEntered(std::int32_t uid) override;
    // A hand still in play is settled as dealt, so the stake is never lost with the seat.
    void onLeft(std::int32_t uid, std::int32_t seat) override;
    bool handle(std::int32_t uid, const Packet& packet) override;

    // At start, for a hand a stopped server left dealt and not drawn: settled as dealt, like a
    // player who leaves mid-hand; its stake is returned when the stored deck cannot be read.
    static bool finishLeftover(TableServices& services, const RoundsInFlight::Round& round);

private:
    struct Hand {
        DeckSource::Deck deck;
        std::int64_t bet = 0;
    };
    struct Settlement {
        VideoPokerHand::Rank rank = VideoPokerHand::Rank::Nothing;
        std::int64_t payout = 0;
        std::int64_t chips = 0;
        std::int32_t level = 0;
        std::int64_t experience = 0;
        bool jackpotWon = false;
    };

    void deal(std::int32_t uid, const Packet& packet);
    void draw(std::int32_t uid, const Packet& packet);
    void refuse(std::int32_t uid, const Packet& packet, MessageId reply, const char* reason);

    // Deck positions 5, 6, ... replace the asked positions in the order given.
    static VideoPokerHand::Cards finalCards(const Hand& hand, const std::vector<std::uint32_t>& replaced);
    static bool validDraw(const std::vector<std::uint32_t>& positions);
    // Pays and records the hand and ends its stored round in one transaction; nothing when it did
    // not commit. The first also reads the new balance and forgets the hand in memory.
    std::optional<Settlement> settle(std::int32_t uid, const Hand& hand, const VideoPokerHand::Cards& cards);
    static std::optional<Settlement> settleHand(TableServices& services, Jackpots& jackpots, const RoomKind& kind,
                                                std::int32_t uid, std::int64_t bet, const VideoPokerHand::Cards& cards);
    static std::vector<RoundResult::Progress> progressOf(VideoPokerHand::Rank rank, std::int64_t payout);
    void announceResult(std::int32_t uid, const Settlement& settlement);
    void announceJackpot();

    static std::int64_t currentJackpot(Jackpots& jackpots, const RoomKind& kind);
    // A player's experience for one hand: the bet counted in the room's smallest bets.
    static std::int64_t experienceFor(const RoomKind& kind, std::int64_t bet);

    TableContext& _context;
    DeckSource& _decks;
    Jackpots _jackpots;
    RoundsInFlight _rounds;
    std::map<std::int32_t, Hand> _hands;
};

} // namespace server
