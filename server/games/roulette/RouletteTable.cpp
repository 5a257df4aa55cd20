// Sections: the round (opening, closing with the spin, watching it), the table's state for a
// player, leaving, bets, moves and take-backs, ready and seen.
#include "server/games/roulette/RouletteTable.h"

#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/games/roulette/RoulettePayTable.h"
#include "server/games/roulette/RouletteWheel.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/rooms/TableTimer.h"

#include "PB/message.pb.h"

#include <algorithm>
#include <map>

namespace server {

namespace {

constexpr MessageId kTableInfo{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROOM_INFO};
constexpr MessageId kBegin{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BEGIN};
constexpr MessageId kBetReply{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET};
constexpr MessageId kMoveReply{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_CHANGE_BET};
constexpr MessageId kTakeBackReply{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_UNDO_BET};
constexpr MessageId kBetOver{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET_OVER};
constexpr MessageId kSpin{ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROLL};

using namespace common::code;

// The mask fills bits 0 to 37, so a seat shifted by 40 never overlaps it. Seat 2 with mask 1 gives
// 2 * 2^40 + 1 = 2199023255553.
constexpr std::int64_t kSeatShift = 40;

std::int64_t combOf(std::int32_t seat, std::int64_t mask) {
    return (static_cast<std::int64_t>(seat) << kSeatShift) | (mask & RoulettePayTable::kMaskBits);
}

// Drops the seat and also bits 38 and 39, which belong to neither part; ownComb() notices when
// those were set.
std::int64_t maskOf(std::int64_t comb) { return comb & RoulettePayTable::kMaskBits; }

// The text goes to the log alone; the player gets a code and the echoed request.
const char* reasonOf(RouletteRound::Refusal refusal) {
    switch (refusal) {
    case RouletteRound::Refusal::NotABet: return "no place on the table makes that bet";
    case RouletteRound::Refusal::BadAmount: return "amount below the smallest chip";
    case RouletteRound::Refusal::OverLimit: return "above the table limit";
    case RouletteRound::Refusal::OverBalance: return "above the balance";
    case RouletteRound::Refusal::NoSuchBet: return "no such chip of the player's";
    case RouletteRound::Refusal::None: break;
    }
    return "";
}

} // namespace

// freshRound() reads _context, so _context has to be declared ahead of _round in the class:
// members are initialised in order of declaration.
RouletteTable::RouletteTable(TableContext& context)
    : _context(context), _stakes(context.services().database), _timer(context.makeTimer()), _round(freshRound()) {}

RouletteTable::~RouletteTable() = default;

// The smallest chip and the limit per player come from the kind of room, read anew for each round.
RouletteRound RouletteTable::freshRound() const {
    return RouletteRound(_context.kind().minBet, _context.kind().maxBet);
}

// ---- the round ----

void RouletteTable::startRound() {
    _round = freshRound();
    _ready.clear();
    _state = State::Betting;
    // Serves only to tell players how much time is left; the timer is what closes the betting.
    _closesAt = _context.services().clock.now() + static_cast<std::int64_t>(kBettingSeconds);
    _timer->start(kBettingSeconds, [this] { closeBetting(); });
    msg_g2c_roulette_begin begin;
    begin.set_lastnumber(_lastNumber);
    _context.broadcast(kBegin, kNone, &begin);
}

// The spin and the settlement of every bet of the round in one transaction; the room is told
// the number and the winning bets once it has committed.
void RouletteTable::closeBetting() {
    // The timer, the last player to get ready and a player leaving can all lead here. Whichever
    // comes first changes the state, and a later call for the same round stops at this test.
    if (_state != State::Betting)
        return;
    // When everyone was ready early the betting timer is still running.
    _timer->cancel();
    const int number = RouletteWheel::spin();
    const std::vector<RouletteRound::Win> wins = _round.winners(number);
    const std::map<std::int32_t, Account> accounts = accountsOf(wins);
    msg_g2c_roulette_roll spin;
    spin.set_number(number);
    // The message carries winners only if the settlement committed. If it failed, the players
    // still see the number, but no win that was not paid.
    if (settle(accounts)) {
        announceWinners(spin, wins, accounts);
    } else {
        Log::line("room %d: the round on %d could not be settled; its stakes are returned at the next start",
                  _context.roomId(), number);
    }
    _history.push_back(number);
    // The newest number is at the back, so the oldest is dropped from the front.
    if (_history.size() > kHistory)
        _history.pop_front();
    _lastNumber = number;
    _state = State::Showing;
    _shown.clear();
    // Bounds the show, so a player who never reports having seen it cannot hold up the table.
    _timer->start(kShowSeconds, [this] { endShowing(); });
    _context.broadcast(kSpin, kNone, &spin);
}

// Sums up each player's bets. The first loop opens an account for everyone with a stake, losers
// included, because settle() must also erase their rows and give them experience. With 10 on red
// and 5 on the number 1, a spin of 1 gives staked 15, paid 20 + 180 = 200 and straightWon set.
std::map<std::int32_t, RouletteTable::Account>
RouletteTable::accountsOf(const std::vector<RouletteRound::Win>& wins) const {
    std::map<std::int32_t, Account> accounts;
    for (const RouletteRound::Stake& stake : _round.stakes()) {
        accounts[stake.uid].seat = stake.seat;
        accounts[stake.uid].staked += stake.amount;
    }
    for (const RouletteRound::Win& win : wins) {
        Account& account = accounts[win.stake.uid];
        account.paid += win.paid;
        // Once set it stays set, whatever kind the player's later wins are.
        account.straightWon =
            account.straightWon || RoulettePayTable::kindOf(win.stake.mask) == RoulettePayTable::Bet::Straight;
    }
    return accounts;
}

// Winnings, experience, progress and results of every player, and the round's stakes gone from
// the disk, in one transaction.
bool RouletteTable::settle(const std::map<std::int32_t, Account>& accounts) {
    RoundResult round;
    round.game = kGame;
    for (const auto& [uid, account] : accounts)
        round.players.push_back(resultOf(uid, account));
    // The erasing runs inside the settlement: if one player's rows cannot be removed, nobody is
    // paid and all rows stay.
    return _context.services().settleRound(round, [&] {
        for (const auto& [uid, account] : accounts) {
            if (!_stakes.removeAll(uid))
                return false;
        }
        return true;
    });
}

// The stakes were taken as the bets were placed; the payout gives back the winning ones.
RoundResult::Player RouletteTable::resultOf(std::int32_t uid, const Account& account) const {
    const std::int32_t type = E_ACHIEVEMNET_TYPE_ROULETTE;
    RoundResult::Player player;
    player.uid = uid;
    player.bet = account.staked;
    player.payout = account.paid;
    // One point for each smallest chip staked, rounded down, and at least one: with a minimum of
    // 100, a stake of 250 earns 2.
    player.experience = std::max<std::int64_t>(1, account.staked / _context.kind().minBet);
    player.achievements.push_back({type, E_ACHIEVEMNET_ROULETTE_SUBTYPE_PLAY, 1});
    // Any winning bet counts, even in a round lost overall: 100 on red and 200 on losing numbers
    // gets 200 back for 300 staked and still counts as a win.
    if (account.paid > 0)
        player.achievements.push_back({type, E_ACHIEVEMNET_ROULETTE_SUBTYPE_WIN, 1});
    if (account.straightWon)
        player.achievements.push_back({type, E_ACHIEVEMENT_ROULETTE_SUBTYPE_ONENUMBER, 1});
    return player;
}

// Has to run after settle(), so that the level and experience read from the ledger include this
// round. Winners are listed per bet, so one player can appear several times; experience is listed
// once for everyone who bet.
void RouletteTable::announceWinners(msg_g2c_roulette_roll& spin, const std::vector<RouletteRound::Win>& wins,
                                    const std::map<std::int32_t, Account>& accounts) {
    for (const RouletteRound::Win& win : wins) {
        msg_roulette_settle* winner = spin.add_winners();
        winner->set_comb(combOf(win.stake.seat, win.stake.mask));
        winner->set_win(win.paid);
    }
    Ledger& ledger = _context.services().ledger;
    for (const auto& [uid, account] : accounts) {
        msg_roulette_expinfo* experience = spin.add_expinfo();
        experience->set_playerseat(account.seat);
        experience->set_playerlv(static_cast<std::int32_t>(ledger.level(uid).value_or(0)));
        experience->set_playerexp(static_cast<std::int32_t>(ledger.experience(uid).value_or(0)));
    }
}

void RouletteTable::endShowing() {
    // Reached from the show's timer, from the last player to have seen the result and from a
    // leaver; only the first call may start a round.
    if (_state != State::Showing)
        return;
    // An empty table stops here with no timer started. The next player to enter the room sets it
    // going again through onRoomEntered().
    if (_context.seats().empty()) {
        _state = State::Waiting;
        return;
    }
    startRound();
}

// ---- the table's state for a player ----

void RouletteTable::onRoomEntered(std::int32_t uid) {
    // The round starts before the table's state is sent, so the player is told of open betting and
    // its full time rather than of an idle table.
    if (_state == State::Waiting)
        startRound();
    sendTableInfo(uid);
}

void RouletteTable::sendTableInfo(std::int32_t uid) {
    msg_g2c_roulette_table_info info;
    const bool betting = _state == State::Betting;
    info.set_state(betting ? roulette_state_betting : roulette_state_rolling);
    const std::int64_t left = _closesAt - _context.services().clock.now();
    // Clamped because the deadline may just have passed: closing at 1060 with the clock at 1045
    // gives 15, at 1062 it gives 0 instead of -2.
    info.set_time_left(betting ? static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, 60)) : 0);
    // Only places are sent here, as seat and mask together, without the amounts.
    for (const RouletteRound::Stake& stake : _round.stakes())
        info.add_bets(combOf(stake.seat, stake.mask));
    for (int number : _history)
        info.add_history(number);
    for (std::int32_t done : _ready) {
        if (const std::optional<std::int32_t> seat = seatOf(done))
            info.add_players(*seat);
    }
    _context.send(uid, kTableInfo, kNone, &info);
}

// ---- leaving ----

void RouletteTable::onLeft(std::int32_t uid, std::int32_t) {
    // Both sets are cleared of the leaver whatever the state, since allSeated() is asked again
    // below.
    _ready.erase(uid);
    _shown.erase(uid);
    if (_state == State::Betting) {
        const std::int64_t staked = _round.total(uid);
        TableServices& services = _context.services();
        // Without stakes there is nothing to write, so no transaction is opened. Otherwise the
        // chips come back and the rows go together, and the round forgets the bets only after that
        // has worked.
        const bool refunded = staked == 0 || services.database.transaction([&] {
            return services.ledger.addChips(uid, staked) && _stakes.removeAll(uid);
        });
        if (refunded)
            _round.forget(uid);
        else
            Log::line("room %d uid %d: the stakes left behind stay for the next start", _context.roomId(), uid);
        // The leaver may have been the only one not ready, and the others would then wait for the
        // timer. allSeated() is true for an empty table, hence the first test: a deserted round
        // runs on until its timer ends it.
        if (!_context.seats().empty() && allSeated(_ready))
            closeBetting();
        return;
    }
    // By now the round has been spun, so no stakes are returned; the leaver may only have been the
    // last one the others were waiting for.
    if (_state == State::Showing && !_context.seats().empty() && allSeated(_shown))
        endShowing();
}

// ---- bets, moves and take-backs ----

bool RouletteTable::handle(std::int32_t uid, const Packet& packet) {
    // True means the message belongs to this table, even when the request was refused or did not
    // parse.
    switch (packet.id2) {
    case ID2_C2G_ROULETTE_BET: bet(uid, packet); return true;
    case ID2_C2G_ROULETTE_CHANGE_BET: move(uid, packet); return true;
    case ID2_C2G_ROULETTE_UNDO_BET: takeBack(uid, packet); return true;
    case ID2_C2G_ROULETTE_READY: ready(uid); return true;
    case ID2_C2G_ROULETTE_RESULT_END: resultShown(uid); return true;
    default: return false;
    }
}

void RouletteTable::refuse(std::int32_t uid, MessageId reply, std::uint16_t code,
                           const google::protobuf::MessageLite& body, const char* reason) {
    // The log names the request by taking its id to be one below that of the reply.
    Log::line("room %d uid %d: refused roulette %u (%s)", _context.roomId(), uid, reply.id2 - 1, reason);
    _context.send(uid, reply, code, &body);
}

// Seats are keyed by seat number, so finding a player means looking through them. Empty for
// someone who is in the room without a seat.
std::optional<std::int32_t> RouletteTable::seatOf(std::int32_t uid) const {
    for (const auto& [seat, seated] : _context.seats()) {
        if (seated == uid)
            return seat;
    }
    return std::nullopt;
}

// True when nobody is seated. ready() and resultShown() ask only after finding the caller's seat;
// onLeft() tests for an empty table itself.
bool RouletteTable::allSeated(const std::set<std::int32_t>& players) const {
    return std::all_of(_context.seats().begin(), _context.seats().end(),
                       [&](const auto& entry) { return players.count(entry.second) != 0; });
}

// Rebuilds the combination from the player's own seat and compares the whole value, so another
// seat, a negative number or stray bits between mask and seat all fail. Seat 3 sending seat 2's
// combination gets 3 * 2^40 + mask, which does not match.
bool RouletteTable::ownComb(std::int32_t uid, std::int64_t comb) const {
    const std::optional<std::int32_t> seat = seatOf(uid);
    return seat && comb == combOf(*seat, maskOf(comb));
}

void RouletteTable::bet(std::int32_t uid, const Packet& packet) {
    msg_c2g_roulette_bet request;
    if (!PacketCodec::parse(packet, request)) {
        // A packet that cannot be read gives nothing to echo, so it is logged and gets no reply.
        Log::line("room %d uid %d: a roulette bet that does not parse", _context.roomId(), uid);
        return;
    }
    msg_g2c_roulette_bet answer;
    // Filled in before the checks, so that each refusal shows the player which bet it concerns.
    answer.set_comb(request.comb());
    answer.set_bet(request.bet());
    // Being ready is final for the round: the player can no longer bet, move or take back.
    if (_state != State::Betting || _ready.count(uid) != 0) {
        refuse(uid, kBetReply, kRouletteBetRefused, answer, "betting is closed for the player");
        return;
    }
    if (!ownComb(uid, request.comb())) {
        refuse(uid, kBetReply, kRouletteBetRefused, answer, "a combination of another seat");
        return;
    }
    TableServices& services = _context.services();
    const std::int64_t mask = maskOf(request.comb());
    const std::int64_t amount = request.bet();
    // A player whose balance cannot be read counts as having 0, so the bet is refused as above the
    // balance.
    const RouletteRound::Refusal refusal = _round.checkPlace(uid, mask, amount, services.ledger.chips(uid).value_or(0));
    if (refusal != RouletteRound::Refusal::None) {
        refuse(uid, kBetReply, kRouletteBetRefused, answer, reasonOf(refusal));
        return;
    }
    // Taking the chips and writing the stake succeed or fail together. The round in memory follows
    // only afterwards, so a failure leaves nothing to undo there.
    const bool staked = services.database.transaction(
        [&] { return services.ledger.addChips(uid, -amount) && _stakes.add(uid, mask, amount); });
    if (!staked) {
        refuse(uid, kBetReply, kRouletteBetRefused, answer, "the stake could not be taken");
        return;
    }
    // seatOf() surely has a value here, because ownComb() refuses players without a seat.
    _round.place(uid, *seatOf(uid), mask, amount);
    _context.broadcast(kBetReply, kRouletteBetAccepted, &answer);
}

// The other players see a move as the chips taken back from one place and bet on the other.
void RouletteTable::move(std::int32_t uid, const Packet& packet) {
    msg_c2g_roulette_change_bet request;
    if (!PacketCodec::parse(packet, request)) {
        Log::line("room %d uid %d: a roulette move that does not parse", _context.roomId(), uid);
        return;
    }
    msg_g2c_roulette_change_bet answer;
    answer.set_bet_from(request.bet_from());
    answer.set_bet_to(request.bet_to());
    if (_state != State::Betting || _ready.count(uid) != 0) {
        refuse(uid, kMoveReply, kRouletteMoveRefused, answer, "betting is closed for the player");
        return;
    }
    if (!ownComb(uid, request.bet_from()) || !ownComb(uid, request.bet_to())) {
        refuse(uid, kMoveReply, kRouletteMoveRefused, answer, "a combination of another seat");
        return;
    }
    const std::int64_t from = maskOf(request.bet_from());
    const std::int64_t to = maskOf(request.bet_to());
    // The same place is sorted out first, since checkMove() would accept it. NotABet only marks
    // the refusal; the log gets its own reason below.
    const RouletteRound::Refusal refusal =
        from == to ? RouletteRound::Refusal::NotABet : _round.checkMove(uid, from, to);
    if (refusal != RouletteRound::Refusal::None) {
        refuse(uid, kMoveReply, kRouletteMoveRefused, answer,
               from == to ? "a move onto the same place" : reasonOf(refusal));
        return;
    }
    // Read before the move, which erases the stake; the messages to the others need it.
    const std::int64_t amount = _round.stakeOn(uid, from);
    TableServices& services = _context.services();
    // No balance changes and the player's total stays the same, so neither the ledger nor the
    // table limit comes into it.
    if (!services.database.transaction([&] { return _stakes.move(uid, from, to); })) {
        refuse(uid, kMoveReply, kRouletteMoveRefused, answer, "the move could not be written");
        return;
    }
    _round.move(uid, from, to);
    _context.send(uid, kMoveReply, kRouletteMoveAccepted, &answer);
    msg_g2c_roulette_undo_bet left;
    left.set_comb(request.bet_from());
    left.set_bet(amount);
    // The last argument leaves out the mover, who has just had the reply to the move itself.
    _context.broadcast(kTakeBackReply, kRouletteTakeBackAccepted, &left, uid);
    msg_g2c_roulette_bet arrived;
    arrived.set_comb(request.bet_to());
    // The amount moved, not the new sum: 20 moved onto a place holding 30 is sent as 20, while the
    // round then holds 50 there.
    arrived.set_bet(amount);
    _context.broadcast(kBetReply, kRouletteBetAccepted, &arrived, uid);
}

// A take-back of no place (a chip dropped off the table) is answered as done and changes nothing.
void RouletteTable::takeBack(std::int32_t uid, const Packet& packet) {
    msg_c2g_roulette_undo_bet request;
    if (!PacketCodec::parse(packet, request)) {
        Log::line("room %d uid %d: a roulette take-back that does not parse", _context.roomId(), uid);
        return;
    }
    msg_g2c_roulette_undo_bet answer;
    answer.set_comb(request.comb());
    answer.set_bet(0);
    if (_state != State::Betting || _ready.count(uid) != 0) {
        refuse(uid, kTakeBackReply, kRouletteTakeBackRefused, answer, "betting is closed for the player");
        return;
    }
    if (!ownComb(uid, request.comb())) {
        refuse(uid, kTakeBackReply, kRouletteTakeBackRefused, answer, "a combination of another seat");
        return;
    }
    const std::int64_t mask = maskOf(request.comb());
    // The seat part has already been checked, so this is the player's own seat with no numbers.
    // Only that player is answered, as no bet on the table changed.
    if (mask == 0) {
        _context.send(uid, kTakeBackReply, kRouletteTakeBackAccepted, &answer);
        return;
    }
    const RouletteRound::Refusal refusal = _round.checkTakeBack(uid, mask);
    if (refusal != RouletteRound::Refusal::None) {
        refuse(uid, kTakeBackReply, kRouletteTakeBackRefused, answer, reasonOf(refusal));
        return;
    }
    // A take-back covers the whole stake on the place, however many bets built it up.
    const std::int64_t amount = _round.stakeOn(uid, mask);
    TableServices& services = _context.services();
    const bool returned = services.database.transaction(
        [&] { return services.ledger.addChips(uid, amount) && _stakes.remove(uid, mask); });
    if (!returned) {
        refuse(uid, kTakeBackReply, kRouletteTakeBackRefused, answer, "the stake could not be returned");
        return;
    }
    _round.takeBack(uid, mask);
    // Until here the answer said 0, which is what a refusal carries; the room learns the amount
    // actually returned.
    answer.set_bet(amount);
    _context.broadcast(kTakeBackReply, kRouletteTakeBackAccepted, &answer);
}

// ---- ready and seen ----

void RouletteTable::ready(std::int32_t uid) {
    const std::optional<std::int32_t> seat = seatOf(uid);
    // insert() reports false for a player already in the set, so a repeated message is not
    // broadcast again.
    if (_state != State::Betting || !seat || !_ready.insert(uid).second)
        return;
    msg_g2c_roulette_bet_over over;
    over.set_pos(*seat);
    _context.broadcast(kBetOver, kNone, &over);
    // The last seated player to get ready ends the betting ahead of its timer.
    if (allSeated(_ready))
        closeBetting();
}

void RouletteTable::resultShown(std::int32_t uid) {
    // Late messages from an earlier show and players without a seat are ignored, so neither can
    // shorten the show for those seated.
    if (_state != State::Showing || !seatOf(uid))
        return;
    // A set, so a repeated message counts once.
    _shown.insert(uid);
    if (allSeated(_shown))
        endShowing();
}

} // namespace server
