// Sections: room info and leaving, the deal, the draw, settling a hand, the messages.
#include "server/games/videopoker/VideoPokerTable.h"

#include "common/GameConfig.h"
#include "common/ResultCodes.h"
#include "server/core/Log.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/games/videopoker/VideoPokerPayTable.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/services/LeaderboardService.h"

#include "PB/message.pb.h"

#include <algorithm>
#include <limits>

namespace server {

namespace {

// Also the deck index of the first replacement card: positions 0 to 4 are dealt, and the draw
// continues from 5.
constexpr std::size_t kHandSize = 5;
constexpr std::int32_t kSubType = 1;

// The achievement of each hand class the catalogue counts; 0 for those it does not.
std::int32_t achievementOf(VideoPokerHand::Rank rank) {
    using Rank = VideoPokerHand::Rank;
    switch (rank) {
    case Rank::RoyalFlush: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_ROYALFLUSH;
    case Rank::StraightFlush: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_STRAIGHTFLUSH;
    case Rank::FourOfAKind: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_FOUROFKIND;
    case Rank::FullHouse: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_FULLHOUSE;
    case Rank::Flush: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_FLUSH;
    case Rank::Straight: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_STRAIGHT;
    case Rank::ThreeOfAKind: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_THREEOFKIND;
    case Rank::TwoPair: return E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_TWOPAIR;
    // Nothing, LowPair and JacksOrBetter end here, and progressOf then adds no entry for the hand
    // class.
    default: return 0;
    }
}

void addCard(google::protobuf::RepeatedPtrField<msg_videopoker_cards_info>& cards, std::uint32_t index,
             unsigned char card) {
    msg_videopoker_cards_info* info = cards.Add();
    info->set_index(index);
    info->set_card(card);
}

// The result message carries 32-bit amounts; the balance beside them is exact.
std::uint32_t clampTo32(std::int64_t value) {
    // A plain cast would wrap: 5,000,000,000 would be shown as 705,032,704, but is sent as
    // 4,294,967,295. A negative value becomes 0.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

// The context and the deck source are held by reference, so both must outlive the table.
VideoPokerTable::VideoPokerTable(TableContext& context, DeckSource& decks)
    : _context(context), _decks(decks), _jackpots(context.services().database), _rounds(context.services().database) {}

// ---- room info and leaving ----

void VideoPokerTable::onRoomEntered(std::int32_t uid) {
    msg_g2c_videopoker_roominfo info;
    info.set_curjackpot(static_cast<std::uint64_t>(currentJackpot(_jackpots, _context.kind())));
    info.set_todaywinbet(static_cast<std::uint64_t>(_context.services().leaderboard.paidToday(uid, kGame)));
    _context.send(uid, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_ROOMINFO}, common::code::kNone, &info);
}

void VideoPokerTable::onLeft(std::int32_t uid, std::int32_t) {
    const auto found = _hands.find(uid);
    if (found == _hands.end())
        return;
    // A copy, because settle erases the map entry while its hand parameter is still a reference.
    const Hand hand = found->second;
    const std::optional<Settlement> settlement = settle(uid, hand, finalCards(hand, {}));
    if (!settlement) {
        Log::line("room %d uid %d: the hand left behind could not be settled", _context.roomId(), uid);
        return;
    }
    Log::line("room %d uid %d: left during a hand, settled as dealt", _context.roomId(), uid);
    announceResult(uid, *settlement);
}

bool VideoPokerTable::handle(std::int32_t uid, const Packet& packet) {
    if (packet.id2 == ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ) {
        deal(uid, packet);
        return true;
    }
    if (packet.id2 == ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ) {
        draw(uid, packet);
        return true;
    }
    return false;
}

// The reason goes to the log only; the player gets the refusal code under the id of the reply that
// the request would have had.
void VideoPokerTable::refuse(std::int32_t uid, const Packet& packet, MessageId reply, const char* reason) {
    Log::line("room %d uid %d: refused %u/%u (%s)", _context.roomId(), uid, packet.id1, packet.id2, reason);
    _context.send(uid, reply, common::code::kRequestRefused);
}

// ---- the deal: the stake and the jackpot's share in one transaction, then the five cards ----

void VideoPokerTable::deal(std::int32_t uid, const Packet& packet) {
    msg_c2g_videopoker_player_deal_req request;
    if (!PacketCodec::parse(packet, request)) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES}, "malformed body");
        return;
    }
    // _hands has one entry per player, so a second deal would overwrite a hand whose stake is
    // already taken, together with its deck.
    if (_hands.count(uid) != 0) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES},
               "a hand is already dealt");
        return;
    }
    const RoomKind& kind = _context.kind();
    const std::uint64_t asked = request.bets();
    // The comparison is made unsigned, before the cast to a signed bet, so a huge request cannot
    // turn into a negative bet and add chips instead of taking them.
    if (asked < static_cast<std::uint64_t>(kind.minBet) || asked > static_cast<std::uint64_t>(kind.maxBet)) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES},
               "bet outside the room's limits");
        return;
    }
    const auto bet = static_cast<std::int64_t>(asked);
    TableServices& services = _context.services();
    // A balance that cannot be read counts as 0 and refuses the bet. This check comes before the
    // deck is drawn; addChips in the transaction below can still refuse the stake.
    if (services.ledger.chips(uid).value_or(0) < bet) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES}, "bet above the balance");
        return;
    }
    // The whole deck is fixed here, so the replacement cards are already decided before the player
    // chooses what to change.
    const Hand dealt{_decks.next(), bet};
    // The dealt deck goes to disk with the stake, so a crash before the draw still settles the hand.
    const bool staked = services.database.transaction([&] {
        // The share is a whole-number division: a bet of 250 adds 2 chips, and a bet below 100
        // adds none. If no amount is stored yet, the share is added to the starting amount and the
        // sum is stored.
        const std::int64_t jackpot = currentJackpot(_jackpots, kind) + VideoPokerPayTable::jackpotShare(bet);
        // The chain stops at the first write that fails, and its false result keeps the stake, the
        // jackpot and the stored round from being committed apart from each other.
        return services.ledger.addChips(uid, -bet) && _jackpots.set(kGame, kind.level, jackpot) &&
               _rounds.store({kGame, uid, kind.level, bet, std::string(dealt.deck.begin(), dealt.deck.end())});
    });
    if (!staked) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES},
               "the stake could not be taken");
        return;
    }
    // The hand enters memory only after the commit, so a draw can never find a hand whose stake
    // was not taken.
    const Hand& hand = _hands[uid] = dealt;
    msg_g2c_videopoker_player_deal_res reply;
    // Only the first five cards are sent; the rest of the deck must stay on the server until the
    // draw.
    for (std::size_t position = 0; position < kHandSize; ++position)
        addCard(*reply.mutable_cardsinfo(), static_cast<std::uint32_t>(position), hand.deck[position]);
    _context.send(uid, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES}, common::code::kNone, &reply);
    // Sent after the player's own reply, since the bet's share may just have raised the jackpot
    // that the room sees.
    announceJackpot();
}

// ---- the draw: the asked positions replaced, the hand settled and shown to the room ----

void VideoPokerTable::draw(std::int32_t uid, const Packet& packet) {
    msg_c2g_videopoker_player_draw_req request;
    if (!PacketCodec::parse(packet, request)) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES}, "malformed body");
        return;
    }
    const auto found = _hands.find(uid);
    if (found == _hands.end()) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES}, "draw without a deal");
        return;
    }
    // validDraw has to pass before finalCards runs, because finalCards uses the positions as
    // indexes without checking them.
    const std::vector<std::uint32_t> replaced(request.indexs().begin(), request.indexs().end());
    if (!validDraw(replaced)) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES},
               "positions out of range or repeated");
        return;
    }
    // Copied for the same reason as in onLeft: a successful settle removes the entry that found
    // points to.
    const Hand hand = found->second;
    const VideoPokerHand::Cards cards = finalCards(hand, replaced);
    const std::optional<Settlement> settlement = settle(uid, hand, cards);
    // The entry in _hands is erased only after a commit, so after this refusal the hand is still
    // there and the player can send the draw again.
    if (!settlement) {
        refuse(uid, packet, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES},
               "the hand could not be settled");
        return;
    }
    msg_g2c_videopoker_player_draw_res reply;
    // Only the replaced cards are sent, in the order asked. A player who keeps all five gets a
    // reply without cards, and the result follows as usual.
    for (std::uint32_t position : replaced)
        addCard(*reply.mutable_cardsinfo(), position, cards[position]);
    _context.send(uid, MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES}, common::code::kNone, &reply);
    announceResult(uid, *settlement);
}

// An empty list is valid and means that all five cards are kept. Since repeats are refused, at
// most five positions pass, and finalCards reads no further than deck index 9.
bool VideoPokerTable::validDraw(const std::vector<std::uint32_t>& positions) {
    std::array<bool, kHandSize> seen{};
    for (std::uint32_t position : positions) {
        // The range test comes first, so seen is never indexed past its end. {0, 3, 3} fails at
        // the second 3, and {5} fails at once.
        if (position >= kHandSize || seen[position])
            return false;
        seen[position] = true;
    }
    return true;
}

// The order of the request decides which card goes where: for {4, 1}, position 4 gets deck[5] and
// position 1 gets deck[6]. With an empty list the hand stays as dealt.
VideoPokerHand::Cards VideoPokerTable::finalCards(const Hand& hand, const std::vector<std::uint32_t>& replaced) {
    VideoPokerHand::Cards cards{};
    std::copy_n(hand.deck.begin(), kHandSize, cards.begin());
    std::size_t next = kHandSize;
    for (std::uint32_t position : replaced)
        cards[position] = hand.deck[next++];
    return cards;
}

// ---- settling a hand ----

std::optional<VideoPokerTable::Settlement> VideoPokerTable::settle(std::int32_t uid, const Hand& hand,
                                                                   const VideoPokerHand::Cards& cards) {
    TableServices& services = _context.services();
    std::optional<Settlement> settlement = settleHand(services, _jackpots, _context.kind(), uid, hand.bet, cards);
    if (!settlement)
        return std::nullopt;
    // Forgotten only once the payment is committed; this also lets the player ask for a new deal.
    _hands.erase(uid);
    // Read after the commit, so the balance, level and experience already include this hand. A
    // failed read puts 0 in the announcement and does not change what was paid.
    settlement->chips = services.ledger.chips(uid).value_or(0);
    settlement->level = static_cast<std::int32_t>(services.ledger.level(uid).value_or(0));
    settlement->experience = services.ledger.experience(uid).value_or(0);
    return settlement;
}

// Static, with its services passed in, so that finishLeftover can settle a hand through the same
// steps when there is no table object. Nothing here touches _hands.
std::optional<VideoPokerTable::Settlement> VideoPokerTable::settleHand(TableServices& services, Jackpots& jackpots,
                                                                       const RoomKind& kind, std::int32_t uid,
                                                                       std::int64_t bet,
                                                                       const VideoPokerHand::Cards& cards) {
    Settlement settlement;
    settlement.rank = VideoPokerHand::rank(cards);
    settlement.jackpotWon = VideoPokerPayTable::winsJackpot(settlement.rank, bet, kind.maxBet);
    // The jackpot is read before the transaction below resets it. It already holds this bet's own
    // share, which deal added when it took the stake.
    settlement.payout = VideoPokerPayTable::payout(settlement.rank, bet, kind.maxBet, currentJackpot(jackpots, kind));
    const RoundResult round{
        kGame,
        {{uid, 0, bet, settlement.payout, experienceFor(kind, bet), progressOf(settlement.rank, settlement.payout)}}};
    RoundsInFlight rounds(services.database);
    // The callback's writes belong to the payment's transaction: a won jackpot cannot be paid
    // without being reset, nor reset without being paid.
    const bool committed = services.settleRound(round, [&] {
        // Without a jackpot win this is true and nothing is written. After a win at a maximum bet
        // of 500, the amount goes back to 500 * 800 = 400,000.
        const bool jackpotReset =
            !settlement.jackpotWon || jackpots.set(kGame, kind.level, VideoPokerPayTable::jackpotSeed(kind.maxBet));
        // A stored round that outlived its payment would be picked up by finishLeftover at the
        // next start and paid a second time.
        return jackpotReset && rounds.end(kGame, uid);
    });
    if (!committed)
        return std::nullopt;
    return settlement;
}

bool VideoPokerTable::finishLeftover(TableServices& services, const RoundsInFlight::Round& round) {
    const std::int64_t minBet = common::GameConfig::roomMinBet(kGame, kSubType, round.level);
    // The size is checked because the copy below writes as many cards as the stored text holds.
    // The minimum bet must be above 0 because experienceFor divides by it.
    if (round.state.size() != DeckSource::kCards || minBet <= 0) {
        Log::line("uid %d: a video poker hand left at level %d cannot be read; its stake is returned", round.uid,
                  round.level);
        // The refund and the end of the round go together; otherwise the same stake could be
        // returned again at the next start.
        return services.database.transaction([&] {
            return services.ledger.addChips(round.uid, round.stake) &&
                   RoundsInFlight(services.database).end(kGame, round.uid);
        });
    }
    // The limits come from the present configuration, so the stake counts as a maximum bet only if
    // it equals the maximum configured now.
    const RoomKind kind{
        kGame, kSubType, round.level, minBet, common::GameConfig::roomMaxBet(kGame, kSubType, round.level), 0};
    Hand hand;
    // Reverses the conversion in deal, which stored the deck as one character per card in dealing
    // order.
    std::copy(round.state.begin(), round.state.end(), hand.deck.begin());
    hand.bet = round.stake;
    Jackpots jackpots(services.database);
    const std::optional<Settlement> settlement =
        settleHand(services, jackpots, kind, round.uid, round.stake, finalCards(hand, {}));
    if (settlement)
        Log::line("uid %d: a video poker hand of %lld chips left by a stop is settled as dealt", round.uid,
                  static_cast<long long>(round.stake));
    // False means that nothing was committed, so the hand still waits to be settled.
    return settlement.has_value();
}

// Each settled hand counts as played, and as won when it pays anything, even if a pair of jacks
// only returns the bet. A full house gives three entries (play, win, full house), a low pair only
// the first.
std::vector<RoundResult::Progress> VideoPokerTable::progressOf(VideoPokerHand::Rank rank, std::int64_t payout) {
    const std::int32_t type = E_ACHIEVEMNET_TYPE_VIDEOPOKER;
    std::vector<RoundResult::Progress> progress{{type, E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE_PLAY, 1}};
    if (payout > 0)
        progress.push_back({type, E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE_WIN, 1});
    const std::int32_t handClass = achievementOf(rank);
    if (handClass != 0)
        progress.push_back({type, handClass, 1});
    return progress;
}

// Whole-number division: a bet of 250 with a minimum of 100 gives 2. The floor of 1 matters for a
// leftover stake that is below the minimum configured now. kind.minBet must not be 0.
std::int64_t VideoPokerTable::experienceFor(const RoomKind& kind, std::int64_t bet) {
    return std::max<std::int64_t>(1, bet / kind.minBet);
}

// The amount is stored by game and level, not by room, so tables of the same level share it. Until
// one is stored, the starting amount stands in for it.
std::int64_t VideoPokerTable::currentJackpot(Jackpots& jackpots, const RoomKind& kind) {
    return jackpots.amount(kGame, kind.level).value_or(VideoPokerPayTable::jackpotSeed(kind.maxBet));
}

// ---- the messages to the room ----

void VideoPokerTable::announceResult(std::int32_t uid, const Settlement& settlement) {
    msg_g2c_videopoker_player_result result;
    result.set_playerid(static_cast<std::uint32_t>(uid));
    result.set_resulttype(VideoPokerHand::typeCode(settlement.rank));
    result.set_winbets(clampTo32(settlement.payout));
    result.set_playermoney(static_cast<std::uint64_t>(settlement.chips));
    result.set_playerlv(clampTo32(settlement.level));
    result.set_playerexp(clampTo32(settlement.experience));
    _context.broadcast(MessageId{ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_RESULT}, common::code::kNone, &result);
    // settleHand has already reset the jackpot, so this second message shows the room the new
    // starting amount after the win.
    if (settlement.jackpotWon) {
        Log::line("room %d uid %d: won the jackpot of %lld chips", _context.roomId(), uid,
                  static_cast<long long>(settlement.payout));
        announceJackpot();
    }
}

void VideoPokerTable::announceJackpot() {
    msg_g2c_jackpot_change change;
    // Read anew for each message, so it also includes what other tables of the same level have
    // added.
    change.set_jackpot(static_cast<std::uint64_t>(currentJackpot(_jackpots, _context.kind())));
    _context.broadcast(MessageId{ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE}, common::code::kNone, &change);
}

} // namespace server
