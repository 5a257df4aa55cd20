// Sections: the maker and the seats · the round (begin, close, deal, settle, show) · the players'
// requests · the room info.
#include "server/games/baccarat/BaccaratTable.h"

#include "common/GameType.h"
#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/games/ScriptedDeckSource.h"
#include "server/games/baccarat/BaccaratPayTable.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/rooms/TableTimer.h"

#include "PB/message.pb.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>

namespace server {

namespace {

constexpr std::int32_t kGame = e_game_type_baccarat;
// The baccarat achievements of the catalogue: rounds played, rounds won.
constexpr std::int32_t kPlayedSubType = 1;
constexpr std::int32_t kWonSubType = 2;

MessageId baccarat(std::uint16_t id2) { return MessageId{ID1_CG_BACCARAT, id2}; }

std::uint32_t secureUniform(std::uint32_t bound) { return randombytes_uniform(bound); }

E_BACCARAT_BET_POS wire(BaccaratCoup::Area area) { return static_cast<E_BACCARAT_BET_POS>(area); }

// Player and banker exclude each other; the tie goes with either.
std::optional<BaccaratCoup::Area> opposite(BaccaratCoup::Area area) {
    if (area == BaccaratCoup::Area::Player)
        return BaccaratCoup::Area::Banker;
    if (area == BaccaratCoup::Area::Banker)
        return BaccaratCoup::Area::Player;
    return std::nullopt;
}

} // namespace

// ---- the maker and the seats ----

GameRecord::TableMaker BaccaratTable::maker(TableServices& services, DeckSource& decks,
                                            const std::function<void(std::function<void()>)>& atStart) {
    // The refund is handed to atStart here, not run. Both lambdas keep references, so the services
    // and the decks must outlive them.
    atStart([&services] {
        if (!BaccaratStakes::refundLeftovers(services.database, services.ledger))
            Log::line("baccarat: the stakes of the last run could not be given back; they stay for the next start");
    });
    return [&decks](TableContext& room) { return std::make_unique<BaccaratTable>(room, decks); };
}

BaccaratTable::BaccaratTable(TableContext& context, DeckSource& decks)
    : _context(context), _decks(decks), _stakes(context.services().database), _timer(context.makeTimer()) {
    _stakes.open();
}

BaccaratTable::~BaccaratTable() = default;

std::int64_t BaccaratTable::Player::total() const {
    std::int64_t sum = 0;
    for (const auto& [area, stake] : stakes)
        sum += stake;
    return sum;
}

// Bots get no entry in _players, so the betting does not wait for them. A person who sits down
// during the betting may bet at once; one who sits down while a result shows is not in _watching
// and does not hold up the next round.
void BaccaratTable::onSeated(std::int32_t uid, std::int32_t) {
    if (TableContext::isBot(uid))
        return;
    _players[uid] = Player{};
    if (_phase == Phase::Idle)
        beginRound();
}

// Stakes go back while the entry still holds them, then the entry goes, then the round is moved
// on. In that order allReady() and beginRound() see just the players who remain.
void BaccaratTable::onLeft(std::int32_t uid, std::int32_t) {
    const auto found = _players.find(uid);
    if (found == _players.end())
        return;
    if (!found->second.stakes.empty() && !refundStakes(uid))
        Log::line("room %d uid %d: left with stakes that could not be given back", _context.roomId(), uid);
    _players.erase(found);
    // The shoe and the road stay, so the next player to sit down carries on with them. The timer
    // has to stop, or it would close the betting of an empty table.
    if (_players.empty()) {
        _timer->cancel();
        _phase = Phase::Idle;
        _watching.clear();
        return;
    }
    if (_phase == Phase::Showing)
        endShow(uid);
    else if (_phase == Phase::Betting && allReady())
        closeBetting();
}

// Chips and stake rows change in one transaction, and the stakes in memory are cleared after it
// has succeeded. On failure they stay, so the caller can still see what is owed.
bool BaccaratTable::refundStakes(std::int32_t uid) {
    Player& player = _players[uid];
    const std::int64_t total = player.total();
    TableServices& services = _context.services();
    const bool refunded =
        services.database.transaction([&] { return services.ledger.addChips(uid, total) && _stakes.removeAll(uid); });
    if (refunded)
        player.stakes.clear();
    return refunded;
}

// ---- the round ----

void BaccaratTable::beginRound() {
    if (_players.empty()) {
        _phase = Phase::Idle;
        return;
    }
    // Set again by newShoe() alone, so a first card is announced just in the round that opens a
    // shoe.
    _firstCard.reset();
    // The cut card is looked at between rounds, so a coup that passes it is dealt to its end. At
    // least 60 cards lie behind it, and a coup takes six at most.
    if (!_shoe || _shoe->cutCardReached())
        newShoe();
    for (auto& [uid, player] : _players)
        player = Player{};
    msg_g2c_baccarat_begin begin;
    begin.set_lastpos(_road.empty() ? E_BACCARAT_BET_POS_NONE : wire(_road.front()));
    begin.set_left_pokernum(static_cast<std::uint32_t>(_shoe->left()));
    if (_firstCard)
        begin.set_firstcard(*_firstCard);
    openBetting(_firstCard ? kBettingSeconds + kCutSeconds : kBettingSeconds);
    _context.broadcast(baccarat(ID2_G2C_BACCRAT_BEGIN), common::code::kNone, &begin);
}

// Scripted decks put their cards on top of the shoe, so that a test knows every coup.
void BaccaratTable::newShoe() {
    // The stacked shoe is then treated like any other: its first card is turned and burns cards
    // too. A script beginning 1E 2A 3B loses the ace and one burnt card, and 3B is the first card
    // of the first coup.
    if (dynamic_cast<ScriptedDeckSource*>(&_decks)) {
        const DeckSource::Deck top = _decks.next();
        _shoe.emplace(BaccaratShoe::stacked(BaccaratShoe::Cards(top.begin(), top.end())), BaccaratShoe::kCutFromEndMin);
    } else {
        _shoe.emplace(BaccaratShoe::shuffledShoe(secureUniform));
    }
    const unsigned char first = _shoe->draw();
    for (std::size_t burnt = 0; burnt < BaccaratShoe::burnCount(first); ++burnt)
        _shoe->draw();
    _firstCard = first;
    Log::line("room %d: a new shoe, first card %02X", _context.roomId(), first);
}

void BaccaratTable::openBetting(double seconds) {
    _phase = Phase::Betting;
    _deadline = _context.services().clock.now() + static_cast<std::int64_t>(seconds);
    _timer->start(seconds, [this] { closeBetting(); });
}

void BaccaratTable::closeBetting() {
    // Reached from the timer, or early once everyone is ready; in the early case the timer is
    // still running and has to be stopped.
    _timer->cancel();
    const bool anyStake =
        std::any_of(_players.begin(), _players.end(), [](const auto& entry) { return !entry.second.stakes.empty(); });
    if (!anyStake) {
        skipRound();
        return;
    }
    dealCoup();
}

// Nobody bet: no coup, and the betting opens again.
void BaccaratTable::skipRound() {
    // Without this, bettor() would go on refusing everyone who was ready. The shoe is kept, as the
    // new betting does not pass through beginRound().
    for (auto& [uid, player] : _players)
        player.ready = false;
    msg_g2c_baccarat_result skipped;
    skipped.set_winpos(E_BACCARAT_BET_POS_NONE);
    skipped.set_isskip(1);
    openBetting(kBettingSeconds);
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_RESULT), common::code::kNone, &skipped);
}

void BaccaratTable::dealCoup() {
    // The coup is drawn and settled while the phase is still Betting; road, phase and broadcast
    // follow once the money is booked. If that fails, the drawn cards are spent, but the result is
    // neither shown nor recorded on the road.
    const BaccaratCoup coup = BaccaratCoup::deal([this] { return _shoe->draw(); });
    std::map<std::int32_t, std::int64_t> payouts;
    if (!settle(coup, payouts)) {
        // The stakes stay written down; the players get them back now, or at the next start.
        Log::line("room %d: the coup could not be settled; the stakes go back", _context.roomId());
        for (auto& [uid, player] : _players) {
            if (!player.stakes.empty())
                refundStakes(uid);
        }
        skipRound();
        return;
    }
    _road.push_front(coup.winner());
    if (_road.size() > kRoadLength)
        _road.pop_back();
    _phase = Phase::Showing;
    // Everyone at the table now must report the end of the show, or leave, for the next round to
    // start early; otherwise the timer starts it after kShowSeconds.
    _watching.clear();
    for (const auto& [uid, player] : _players)
        _watching.insert(uid);
    _timer->start(kShowSeconds, [this] { beginRound(); });
    announceResult(coup, payouts);
}

// Books the coup for the players with a stake. With 100 on the player and 20 on the tie, a tie
// returns 100 + 180 = 280 for a bet of 120, and a player win returns 200. On failure the stakes in
// memory are left alone, since dealCoup() refunds from them.
bool BaccaratTable::settle(const BaccaratCoup& coup, std::map<std::int32_t, std::int64_t>& payouts) {
    RoundResult round{kGame, {}};
    std::vector<std::int32_t> bettors;
    for (const auto& [uid, player] : _players) {
        if (player.stakes.empty())
            continue;
        std::int64_t payout = 0;
        for (const auto& [area, stake] : player.stakes)
            payout += BaccaratPayTable::returned(area, stake, coup.winner());
        const std::int64_t bet = player.total();
        round.players.push_back({uid, 0, bet, payout, experienceFor(bet), progressOf(bet, payout)});
        payouts[uid] = payout;
        bettors.push_back(uid);
    }
    // Deleting the stake rows belongs to the settlement: a row that outlived its payout would be
    // paid again by refundLeftovers() at the next start. One failed delete makes the callback
    // return false.
    const bool committed = _context.services().settleRound(round, [&] {
        return std::all_of(bettors.begin(), bettors.end(), [this](std::int32_t uid) { return _stakes.removeAll(uid); });
    });
    if (!committed)
        return false;
    for (std::int32_t uid : bettors)
        _players[uid].stakes.clear();
    return true;
}

void BaccaratTable::announceResult(const BaccaratCoup& coup, const std::map<std::int32_t, std::int64_t>& payouts) {
    msg_g2c_baccarat_result result;
    result.set_winpos(wire(coup.winner()));
    // Runs to the longer hand and sends player before banker at each step, which is the order of
    // dealing. When the player stood and the banker drew, the third step sends the banker's card
    // alone.
    for (std::size_t i = 0; i < std::max(coup.player().size(), coup.banker().size()); ++i) {
        for (const auto& [area, hand] :
             {std::pair{Area::Player, &coup.player()}, std::pair{Area::Banker, &coup.banker()}}) {
            if (i >= hand->size())
                continue;
            msg_baccarat_cards_info* card = result.add_cards();
            card->set_pos(wire(area));
            card->set_card((*hand)[i]);
        }
    }
    // Read after settle(), so level, experience and chips are those with the coup booked.
    // `payouts` holds the players who bet; the others get no entry.
    Ledger& ledger = _context.services().ledger;
    for (const auto& [uid, payout] : payouts) {
        msg_baccarat_expinfo* info = result.add_expinfos();
        info->set_playerseat(seatOf(uid));
        info->set_playerlv(static_cast<std::uint32_t>(ledger.level(uid).value_or(0)));
        info->set_playerexp(static_cast<std::uint32_t>(ledger.experience(uid).value_or(0)));
        info->set_playermoney(static_cast<std::uint64_t>(ledger.chips(uid).value_or(0)));
    }
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_RESULT), common::code::kNone, &result);
}

// Counts one report per player: a second one erases nothing and is ignored. The last report ends
// the show early and stops the timer, so beginRound() does not run twice. onLeft() reports for a
// leaver in the same way.
void BaccaratTable::endShow(std::int32_t uid) {
    if (_phase != Phase::Showing || _watching.erase(uid) == 0 || !_watching.empty())
        return;
    _timer->cancel();
    beginRound();
}

// One point for each full minimum bet, and one at the least: 250 at a minimum of 100 gives 2, and
// 50 gives 1. The inner maximum keeps a minimum of 0 from dividing by zero.
std::int64_t BaccaratTable::experienceFor(std::int64_t bet) const {
    return std::max<std::int64_t>(1, bet / std::max<std::int64_t>(1, _context.kind().minBet));
}

std::vector<RoundResult::Progress> BaccaratTable::progressOf(std::int64_t bet, std::int64_t payout) {
    const std::int32_t type = E_ACHIEVEMNET_TYPE_BACCARAT;
    std::vector<RoundResult::Progress> progress{{type, kPlayedSubType, 1}};
    // The payout includes the stake, so a player bet handed back on a tie is played but not won.
    if (payout > bet)
        progress.push_back({type, kWonSubType, 1});
    return progress;
}

// ---- the players' requests ----

bool BaccaratTable::handle(std::int32_t uid, const Packet& packet) {
    // True means the packet was a baccarat request, even when it was refused; false leaves any
    // other id to the caller.
    switch (packet.id2) {
    case ID2_C2G_BACCARAT_BET: bet(uid, packet); return true;
    case ID2_C2G_BACCARAT_UNDO_BET: undo(uid, packet); return true;
    case ID2_C2G_BACCARAT_CHANGE_BET: change(uid, packet); return true;
    case ID2_C2G_BACCARAT_READY: ready(uid); return true;
    case ID2_C2G_BACCARAT_RESULT_END: endShow(uid); return true;
    default: return false;
    }
}

// The gate for bet, undo, change and ready: null outside the betting, for someone without an
// entry, and after the player has said ready. So ready is final until the betting opens again.
BaccaratTable::Player* BaccaratTable::bettor(std::int32_t uid) {
    const auto found = _players.find(uid);
    if (_phase != Phase::Betting || found == _players.end() || found->second.ready)
        return nullptr;
    return &found->second;
}

bool BaccaratTable::isArea(std::uint32_t area) {
    return area == E_BACCARAT_BET_POS_TIE || area == E_BACCARAT_BET_POS_BANKER || area == E_BACCARAT_BET_POS_PLAYER;
}

// Each check refuses before any money moves; then the database is written, then the memory, then
// everyone is told. A refusal goes to the asker alone.
void BaccaratTable::bet(std::int32_t uid, const Packet& packet) {
    msg_betinfo asked;
    if (!PacketCodec::parse(packet, asked)) {
        refuseBet(uid, asked, common::code::kBaccaratBetRefused, "malformed body");
        return;
    }
    Player* player = bettor(uid);
    if (!player || !isArea(asked.betpos())) {
        refuseBet(uid, asked, common::code::kBaccaratBetRefused, "not betting now, or no such area");
        return;
    }
    const Area area = static_cast<Area>(asked.betpos());
    const std::optional<Area> other = opposite(area);
    if (other && player->stakes.count(*other) != 0) {
        refuseBet(uid, asked, common::code::kBaccaratBetRefused, "player and banker together");
        return;
    }
    // The maximum covers all areas together: with a maximum of 1000 and 700 already staked, 300
    // more is within it and 301 is refused.
    const std::int64_t room = _context.kind().maxBet - player->total();
    TableServices& services = _context.services();
    if (asked.bets() == 0 || asked.bets() > static_cast<std::uint64_t>(room) ||
        services.ledger.chips(uid).value_or(0) < static_cast<std::int64_t>(asked.bets())) {
        refuseBet(uid, asked, common::code::kBaccaratBetOverLimit, "above the maximum or the balance");
        return;
    }
    const auto amount = static_cast<std::int64_t>(asked.bets());
    // The chips leave the balance and the stake row appears together or not at all, so a stop in
    // between cannot lose the bet.
    const bool staked = services.database.transaction([&] {
        return services.ledger.addChips(uid, -amount) && _stakes.add(uid, _context.roomId(), asked.betpos(), amount);
    });
    if (!staked) {
        refuseBet(uid, asked, common::code::kBaccaratBetRefused, "the stake could not be taken");
        return;
    }
    player->stakes[area] += amount;
    msg_g2c_baccarat_bet accepted;
    accepted.set_seatid(seatOf(uid));
    *accepted.mutable_betinfo() = asked;
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_BET), common::code::kBaccaratBetAccepted, &accepted);
}

void BaccaratTable::refuseBet(std::int32_t uid, const msg_betinfo& asked, std::uint16_t code, const char* reason) {
    Log::line("room %d uid %d: bet refused (%s)", _context.roomId(), uid, reason);
    msg_g2c_baccarat_bet refused;
    refused.set_seatid(seatOf(uid));
    refused.mutable_betinfo()->set_betpos(isArea(asked.betpos()) ? asked.betpos() : E_BACCARAT_BET_POS_NONE);
    refused.mutable_betinfo()->set_bets(asked.bets());
    _context.send(uid, baccarat(ID2_G2C_BACCARAT_BET), code, &refused);
}

void BaccaratTable::refuseUndo(std::int32_t uid, std::uint32_t area, const char* reason) {
    Log::line("room %d uid %d: undo refused (%s)", _context.roomId(), uid, reason);
    msg_g2c_baccarat_undo_bet refused;
    refused.set_seatid(seatOf(uid));
    refused.set_betpos(isArea(area) ? static_cast<E_BACCARAT_BET_POS>(area) : E_BACCARAT_BET_POS_NONE);
    _context.send(uid, baccarat(ID2_G2C_BACCARAT_UNDO_BET), common::code::kBaccaratUndoRefused, &refused);
}

void BaccaratTable::refuseChange(std::int32_t uid, const msg_c2g_baccarat_change_bet& asked, const char* reason) {
    Log::line("room %d uid %d: change refused (%s)", _context.roomId(), uid, reason);
    msg_g2c_baccarat_change_bet refused;
    refused.set_seatid(seatOf(uid));
    refused.set_frompos(isArea(asked.frompos()) ? asked.frompos() : E_BACCARAT_BET_POS_NONE);
    refused.set_topos(isArea(asked.topos()) ? asked.topos() : E_BACCARAT_BET_POS_NONE);
    _context.send(uid, baccarat(ID2_G2C_BACCARAT_CHENGE_BET), common::code::kBaccaratChangeRefused, &refused);
}

void BaccaratTable::undo(std::int32_t uid, const Packet& packet) {
    msg_c2g_baccarat_undo_bet asked;
    Player* player = bettor(uid);
    // parse() stands first so that `asked` is filled, and the null test comes before the player is
    // used. Undo takes back the whole stake of the area: after bets of 100 and 50, 150 returns.
    if (!PacketCodec::parse(packet, asked) || !player || !isArea(asked.betpos()) ||
        player->stakes.count(static_cast<Area>(asked.betpos())) == 0) {
        refuseUndo(uid, asked.betpos(), "no stake to take back");
        return;
    }
    const Area area = static_cast<Area>(asked.betpos());
    const std::int64_t amount = player->stakes[area];
    TableServices& services = _context.services();
    const bool returned = services.database.transaction(
        [&] { return services.ledger.addChips(uid, amount) && _stakes.remove(uid, asked.betpos()); });
    if (!returned) {
        refuseUndo(uid, asked.betpos(), "the stake could not be given back");
        return;
    }
    player->stakes.erase(area);
    msg_g2c_baccarat_undo_bet done;
    done.set_seatid(seatOf(uid));
    done.set_betpos(asked.betpos());
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_UNDO_BET), common::code::kBaccaratUndoAccepted, &done);
}

void BaccaratTable::change(std::int32_t uid, const Packet& packet) {
    msg_c2g_baccarat_change_bet asked;
    Player* player = bettor(uid);
    if (!PacketCodec::parse(packet, asked) || !player || !isArea(asked.frompos()) || !isArea(asked.topos()) ||
        asked.frompos() == asked.topos() || player->stakes.count(static_cast<Area>(asked.frompos())) == 0) {
        refuseChange(uid, asked, "no stake to move there");
        return;
    }
    const Area from = static_cast<Area>(asked.frompos());
    const Area to = static_cast<Area>(asked.topos());
    const std::optional<Area> other = opposite(to);
    // Moving off the opposite area itself is allowed, as its stake goes away: player to banker
    // passes. Tie to banker is refused while a stake lies on the player.
    if (other && *other != from && player->stakes.count(*other) != 0) {
        refuseChange(uid, asked, "player and banker together");
        return;
    }
    if (!_context.services().database.transaction([&] { return _stakes.move(uid, asked.frompos(), asked.topos()); })) {
        refuseChange(uid, asked, "the stake could not be moved");
        return;
    }
    player->stakes[to] += player->stakes[from];
    player->stakes.erase(from);
    msg_g2c_baccarat_change_bet done;
    done.set_seatid(seatOf(uid));
    done.set_frompos(asked.frompos());
    done.set_topos(asked.topos());
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_CHENGE_BET), common::code::kBaccaratChangeAccepted, &done);
}

void BaccaratTable::ready(std::int32_t uid) {
    Player* player = bettor(uid);
    if (!player)
        return;
    player->ready = true;
    msg_g2c_baccarat_ready ready;
    ready.set_seatid(seatOf(uid));
    // Sent before closeBetting(), so the last ready is announced before the result.
    _context.broadcast(baccarat(ID2_G2C_BACCARAT_READY), common::code::kNone, &ready);
    if (allReady())
        closeBetting();
}

// True for an empty table as well, so onLeft() deals with that case before it asks. Players
// without a stake count too: if all are ready and nobody bet, the round is skipped.
bool BaccaratTable::allReady() const {
    return std::all_of(_players.begin(), _players.end(), [](const auto& entry) { return entry.second.ready; });
}

// ---- the room info ----

std::uint32_t BaccaratTable::seatOf(std::int32_t uid) const {
    // Someone without a seat gets -1, which becomes 4294967295 as an unsigned number.
    return static_cast<std::uint32_t>(_context.seatOf(uid).value_or(-1));
}

std::uint32_t BaccaratTable::secondsLeft() const {
    // The deadline can pass before the timer has fired; without the floor of 0 the negative
    // difference would become a huge unsigned number.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, _deadline - _context.services().clock.now()));
}

// Brings one newcomer up to date in a single message. Before the first shoe the full 312 cards are
// reported, and during the show the stake lists are empty, because settle() has cleared them.
void BaccaratTable::onRoomEntered(std::int32_t uid) {
    msg_g2c_baccarat_room_info info;
    info.set_state(_phase == Phase::Betting   ? E_BACCARAT_STATE_BETTING
                   : _phase == Phase::Showing ? E_BACCARAT_STATE_HANDLE_RESULT
                                              : E_BACCARAT_STATE_WAITBEGIN);
    info.set_time_left(_phase == Phase::Betting ? secondsLeft() : 0);
    info.set_left_pokernum(_shoe ? static_cast<std::uint32_t>(_shoe->left()) : BaccaratShoe::kCards);
    for (Area winner : _road)
        info.add_historywinpos(wire(winner));
    for (const auto& [player, state] : _players) {
        msg_player_bet_info* bets = info.add_playerbetinfos();
        bets->set_seatid(seatOf(player));
        bets->set_playerstate(_phase == Phase::Showing ? E_BACCARAT_PLAYER_STATE_SHOW_RESULT
                              : state.ready            ? E_BACCARAT_PLAYER_STATE_READY
                                                       : E_BACCARAT_PLAYER_STATE_NORMAL);
        for (const auto& [area, stake] : state.stakes) {
            msg_betinfo* bet = bets->add_betinfos();
            bet->set_betpos(wire(area));
            bet->set_bets(static_cast<std::uint64_t>(stake));
        }
    }
    _context.send(uid, baccarat(ID2_G2C_BACCARAT_ROOM_INFO), common::code::kNone, &info);
}

} // namespace server
