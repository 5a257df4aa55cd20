// Sections: making tables · seats, buy-ins and bots · the hand · actions and streets ·
// settling and results · room information and requests.

#include "server/games/texasholdem/TexasHoldemTable.h"

#include "common/GameType.h"
#include "common/MessageIds.h"
#include "common/ResultCodes.h"
#include "server/core/Log.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/BotProfile.h"
#include "server/rooms/RoundResult.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/rooms/TableTimer.h"

#include "PB/message.pb.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <limits>

namespace server {

namespace {

// kRoomInfo goes to one user and kBegin is built separately for each player; the others are
// broadcast. kCanBet is also sent to a single player whose bet was refused in their own turn.
constexpr MessageId kRoomInfo{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO};
constexpr MessageId kBegin{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN};
constexpr MessageId kCanBet{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY};
constexpr MessageId kBet{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET};
constexpr MessageId kNextCard{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_NEXT_CARD};
constexpr MessageId kResult{ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_RESULT};

// The catalogue counts Hold'em hands played and won under type 0.
constexpr std::int32_t kAchievementType = 0;
// Each player's hand adds to kPlayed; kWon is added only when the payout exceeds what the player
// bet.
constexpr std::int32_t kPlayed = 1;
constexpr std::int32_t kWon = 2;

// No seat, in the room information's seat fields.
constexpr std::uint32_t kNoSeat = TexasHoldemTable::kSeats;

// The fixed part of a bot's profile; seatBot adds the chips and a random level. Looks are drawn
// independently, so two bots at a table can share one.
struct BotLook {
    const char* nickname;
    std::int32_t sex;
    std::int32_t face;
};
constexpr BotLook kBotLooks[] = {{"Ada", 2, 3},   {"Bruno", 1, 4}, {"Chloe", 2, 7},
                                 {"Dario", 1, 2}, {"Elin", 2, 5},  {"Farid", 1, 8}};

} // namespace

// ---- making tables ----

// The refund waits for the server's first turn: the database is open by then, and no player
// has been let in yet.
GameRecord::TableMaker TexasHoldemTable::maker(DeckSource& decks, boost::asio::io_context& io,
                                               TableServices& services) {
    // The handler holds services by reference, so they must still exist when the io context runs
    // it.
    boost::asio::post(io, [&services] {
        TexasHoldemStacks stacks(services.database);
        // Counted before the refund, which deletes the rows and would leave nothing to count for
        // the log.
        const std::size_t left = stacks.all().size();
        if (!stacks.refundAll(services.ledger))
            Log::line("texasholdem: the stacks left from before could not be returned");
        else if (left > 0)
            Log::line("texasholdem: returned %zu stack(s) left from before", left);
    });
    // One generator is shared by the copies of the maker, so successive tables draw successive bot
    // seeds. The decks are held by reference and must outlive the maker and its tables.
    auto seeds = std::make_shared<std::mt19937>(std::random_device{}());
    return [&decks, seeds](TableContext& room) -> std::unique_ptr<GameTable> {
        return std::make_unique<TexasHoldemTable>(room, decks, (*seeds)());
    };
}

// _handTimer serves three waits that follow one another: the pause before a hand, the pause
// between streets and the showing of the result. _turnTimer covers a player's time limit as well
// as a bot's thinking time.
TexasHoldemTable::TexasHoldemTable(TableContext& context, DeckSource& decks, std::uint32_t botSeed)
    : _context(context), _decks(decks), _stacks(context.services().database), _random(botSeed),
      _handTimer(context.makeTimer()), _turnTimer(context.makeTimer()), _botTimer(context.makeTimer()) {}

TexasHoldemTable::~TexasHoldemTable() = default;

std::int64_t TexasHoldemTable::smallBlind() const { return _context.kind().minBet; }

std::int64_t TexasHoldemTable::bigBlind() const { return 2 * _context.kind().minBet; }

std::int64_t TexasHoldemTable::buyIn() const { return _context.kind().maxBet; }

// Counts the people in seats, including those sitting out with no chips; bots are left out.
int TexasHoldemTable::playerCount() const {
    return static_cast<int>(
        std::count_if(_sitters.begin(), _sitters.end(), [](const auto& entry) { return !entry.second.bot; }));
}

// ---- seats, buy-ins and bots ----

void TexasHoldemTable::onSeated(std::int32_t uid, std::int32_t seat) {
    // A bot's sitter is recorded by seatBot, which also gives it chips and a brain.
    if (TableContext::isBot(uid))
        return;
    // The sitter is entered with no chips before the buy-in, which fills them in on success. After
    // a failure the player keeps the seat at 0 and playableSeats tries again before the next hand.
    _sitters[seat] = {uid, 0, false};
    if (!buyInPlayer(uid, seat))
        Log::line("room %d uid %d: no buy-in, sitting out", _context.roomId(), uid);
    rebalanceBots();
    // A second player sitting down does not restart the wait for bots.
    if (!_botTimer->pending())
        _botTimer->start(kBotArrivalSeconds, [this] { fillWithBots(); });
    startHandSoon();
}

// The chips come from the balance in one transaction with the stack that holds them.
bool TexasHoldemTable::buyInPlayer(std::int32_t uid, std::int32_t seat) {
    TableServices& services = _context.services();
    const std::int64_t chips = buyIn();
    // A balance that cannot be read counts as 0, which is too little for a positive buy-in.
    if (services.ledger.chips(uid).value_or(0) < chips)
        return false;
    // The stack is written only if the debit succeeded, and a failure of either makes the whole
    // step false.
    const bool bought =
        services.database.transaction([&] { return services.ledger.addChips(uid, -chips) && _stacks.set(uid, chips); });
    // The stack in memory follows only after the transaction has succeeded, so it does not show
    // chips the database lacks.
    if (bought)
        _sitters[seat].chips = chips;
    return bought;
}

void TexasHoldemTable::fillWithBots() {
    // The players may have left while the arrival timer was running.
    if (playerCount() == 0)
        return;
    // Stops at kFilledSeats taken seats, or earlier when a bot cannot be seated, which keeps the
    // loop from spinning. One player gets up to two bots.
    while (static_cast<int>(_context.seats().size()) < kFilledSeats && seatBot()) {}
    startHandSoon();
}

bool TexasHoldemTable::seatBot() {
    const BotLook& look = kBotLooks[std::uniform_int_distribution<std::size_t>(0, std::size(kBotLooks) - 1)(_random)];
    BotProfile profile;
    profile.nickname = look.nickname;
    profile.sex = look.sex;
    profile.face = look.face;
    profile.chips = buyIn();
    profile.level = std::uniform_int_distribution<std::int32_t>(1, 12)(_random);
    const std::optional<std::int32_t> uid = _context.seatBot(profile);
    const std::optional<std::int32_t> seat = uid ? _context.seatOf(*uid) : std::nullopt;
    if (!seat)
        return false;
    // The bot's chips are simply granted: no ledger entry and no stored stack stand behind them.
    // _sitters is keyed by seat and _bots by uid, so both entries must be added and removed
    // together.
    _sitters[*seat] = {*uid, buyIn(), true};
    _bots.emplace(*uid, TexasHoldemBot(static_cast<std::uint32_t>(_random())));
    return true;
}

// Bots keep a lone player company and give way to players: never more than fill the table to
// kFilledSeats, always a seat free while one sits, none once the players have gone. A bot in the
// hand leaves after it.
void TexasHoldemTable::rebalanceBots() {
    const int players = playerCount();
    const int bots = static_cast<int>(_bots.size());
    // With kFilledSeats at 3, one player keeps up to two bots, two players keep one, and three or
    // more keep none.
    int keep = players == 0 ? 0 : std::max(0, kFilledSeats - players);
    // At a full table one bot must go. With no bots this makes keep -1, which the clamp below
    // turns back into 0.
    if (static_cast<int>(_context.seats().size()) >= kSeats)
        keep = std::min(keep, bots - 1);
    int leaving = bots - std::max(keep, 0);
    for (auto it = _sitters.begin(); it != _sitters.end() && leaving > 0;) {
        // A copy, because the uid is still needed after the entry is erased.
        const Sitter sitter = it->second;
        // _hand stays set while the result is shown, so its bots are held until endResult has
        // cleared it.
        const bool inHand = _hand && _hand->player(it->first);
        if (!sitter.bot || inHand) {
            ++it;
            continue;
        }
        // The table's own records go before the context is told, so an onLeft for this uid would
        // find no sitter and touch no balance.
        it = _sitters.erase(it);
        _bots.erase(sitter.uid);
        _context.unseatBot(sitter.uid);
        --leaving;
    }
}

// ---- the hand ----

void TexasHoldemTable::startHandSoon() {
    // Calls arrive from several places, and only the first one starts the wait. A pending
    // _handTimer must not be restarted here, since it may be carrying another step of the table.
    if (_hand || _handTimer->pending())
        return;
    _handTimer->start(kNextHandSeconds, [this] { startHand(); });
}

// Players whose stack is empty buy in again when their balance allows; bots always do.
std::vector<TexasHoldemHand::Entry> TexasHoldemTable::playableSeats() {
    // Entries come out in ascending seat order, as the map holds them. A player who cannot afford
    // a new buy-in stays seated but is left out of the hand.
    std::vector<TexasHoldemHand::Entry> entries;
    for (auto& [seat, sitter] : _sitters) {
        if (sitter.chips == 0 && sitter.bot) {
            sitter.chips = buyIn();
        } else if (sitter.chips == 0) {
            // Works on the same sitter through its seat, so the check below sees the new chips.
            buyInPlayer(sitter.uid, seat);
        }
        if (sitter.chips > 0)
            entries.push_back({seat, sitter.chips});
    }
    return entries;
}

// The next seat after the button in the order of play: towards lower seat numbers.
std::int32_t TexasHoldemTable::nextButton(const std::vector<TexasHoldemHand::Entry>& entries) const {
    for (int step = 1; step <= kSeats; ++step) {
        // Adding kSeats keeps the remainder from going negative: from button 0, step 1 gives (-1 +
        // 6) % 6 = 5. The initial -1 makes seat 4 the first one tried, and the sixth step comes
        // back to the old button.
        const std::int32_t seat = ((_button - step) % kSeats + kSeats) % kSeats;
        for (const auto& entry : entries)
            if (entry.seat == seat)
                return seat;
    }
    // Needs at least one entry; startHand has made sure of two before calling.
    return entries.front().seat;
}

void TexasHoldemTable::startHand() {
    // The timer may fire after the last player has left, and bots do not play on without one.
    if (_hand || playerCount() == 0)
        return;
    const std::vector<TexasHoldemHand::Entry> entries = playableSeats();
    const bool withPlayer = std::any_of(entries.begin(), entries.end(), [this](const TexasHoldemHand::Entry& entry) {
        return !_sitters.at(entry.seat).bot;
    });
    // Nothing is scheduled here when the seats are too few. The next call to startHandSoon, after
    // someone sits down or bots are added, tries again.
    if (entries.size() < 2 || !withPlayer)
        return;
    // The button is moved before the hand is built, since the hand takes it as an argument. Only a
    // hand that really starts moves it.
    _button = nextButton(entries);
    _hand.emplace(entries, _button, smallBlind(), bigBlind(), _decks.next());
    _startStacks.clear();
    // Taken from the entries, so these are the stacks from before the blinds.
    for (const auto& entry : entries)
        _startStacks[entry.seat] = entry.stack;
    _leftRoundBets.clear();
    _showingResult = false;
    announceBegin();
    promptActor();
}

// Everyone hears of the hand; each player sees only their own two cards.
void TexasHoldemTable::announceBegin() {
    // Goes through the room's seats rather than the hand's, so a player sitting out also hears of
    // the hand, without cards.
    for (const auto& [seat, uid] : _context.seats()) {
        if (TableContext::isBot(uid))
            continue;
        // A fresh message for each recipient, so one player's hole cards cannot remain in the next
        // player's copy.
        msg_g2c_texasholdem_begin begin;
        begin.set_dealerseatid(static_cast<std::uint32_t>(_hand->button()));
        begin.set_smallblindsid(static_cast<std::uint32_t>(_hand->smallBlindSeat()));
        begin.set_bigblindsid(static_cast<std::uint32_t>(_hand->bigBlindSeat()));
        for (const auto& [handSeat, stack] : _startStacks) {
            auto* input = begin.add_pupdateinputinfos();
            input->set_seatid(static_cast<std::uint32_t>(handSeat));
            input->set_bets(static_cast<std::uint64_t>(stack));
        }
        if (const TexasHoldemHand::Player* player = _hand->player(seat)) {
            begin.add_cards(player->hole[0]);
            begin.add_cards(player->hole[1]);
        }
        _context.send(uid, kBegin, common::code::kNone, &begin);
    }
}

// ---- actions and streets ----

void TexasHoldemTable::promptActor() {
    const std::int32_t seat = _hand->actor();
    // A negative actor means that nobody has to act on this street. As long as that holds,
    // nextStreet and promptActor call each other by way of the timer and the board advances one
    // street per second.
    if (seat < 0) {
        _handTimer->start(kStreetSeconds, [this] { nextStreet(); });
        return;
    }
    msg_g2c_texasholdem_canbet_notify notify;
    notify.set_seatid(static_cast<std::uint32_t>(seat));
    _context.broadcast(kCanBet, common::code::kNone, &notify);
    const auto sitter = _sitters.find(seat);
    if (sitter != _sitters.end() && sitter->second.bot) {
        TexasHoldemBot& bot = _bots.at(sitter->second.uid);
        // The seat is captured because the hand may have moved on by the time the bot has finished
        // thinking; botActs checks it against the actor.
        _turnTimer->start(bot.thinkSeconds(), [this, seat] { botActs(seat); });
        return;
    }
    _turnTimer->start(kTurnSeconds, [this] { onTurnTimeOut(); });
}

void TexasHoldemTable::onTurnTimeOut() {
    // The hand itself decides which move a timeout means, and it is then announced like a chosen
    // one. Without a hand or an action nothing happens.
    if (const std::optional<TexasHoldemHand::Action> action = _hand ? _hand->timeOut() : std::nullopt)
        apply(*action);
}

// The bot sees what its seat could see: its cards, the board and the chips.
void TexasHoldemTable::botActs(std::int32_t seat) {
    // The hand may have ended or passed to another seat since the thinking timer was started.
    if (!_hand || _hand->actor() != seat)
        return;
    const TexasHoldemHand::Player& player = *_hand->player(seat);
    TexasHoldemBot::View view;
    view.hole = player.hole;
    view.board = _hand->board();
    view.opponents = _hand->liveCount() - 1;
    const auto order = _hand->seatsInOrder();
    const auto at = std::find(order.begin(), order.end(), seat);
    // Seats that come later in the order: with order 4, 3, 1 and seat 3, the distance to the end
    // is 2, so one seat acts after it.
    view.actingAfter = static_cast<int>(order.end() - at) - 1;
    for (const auto& pot : _hand->pots())
        view.pot += pot.amount;
    view.toCall = _hand->toCall(seat);
    view.stack = player.stack;
    view.streetBet = player.streetBet;
    view.currentBet = _hand->currentBet();
    view.minRaiseTo = _hand->minRaiseTo();
    view.bigBlind = bigBlind();
    view.mayRaise = _hand->mayRaise(seat);
    const TexasHoldemBot::Decision decision = _bots.at(_sitters.at(seat).uid).decide(view);
    std::optional<TexasHoldemHand::Action> action = _hand->act(seat, decision.fold, decision.chips);
    // If the hand refuses the bot's decision, the timeout move is played instead; otherwise no
    // timer would be left running to carry the hand on.
    if (!action)
        action = _hand->timeOut();
    if (action)
        apply(*action);
}

void TexasHoldemTable::apply(const TexasHoldemHand::Action& action) {
    // The move may have come before the time ran out. Left running, the old timer could act for
    // whoever is next.
    _turnTimer->cancel();
    msg_g2c_texasholdem_bet bet;
    bet.set_seatid(static_cast<std::uint32_t>(action.seat));
    bet.set_isdiscard(action.move == TexasHoldemHand::Move::Fold ? 1 : 0);
    // The amount is left unset on a fold, which the discard flag alone describes.
    if (action.move != TexasHoldemHand::Move::Fold)
        bet.set_bets(static_cast<std::uint64_t>(action.chips));
    _context.broadcast(kBet, common::code::kNone, &bet);
    afterAction();
}

void TexasHoldemTable::afterAction() {
    // Checked before prompting, because a finished hand has to be settled and has no next actor to
    // ask.
    if (_hand->over()) {
        finishHand();
        return;
    }
    promptActor();
}

void TexasHoldemTable::nextStreet() {
    // The hand may have gone or gone on to its result since the pause began.
    if (!_hand || _showingResult)
        return;
    const std::vector<unsigned char> cards = _hand->nextStreet();
    // These bets belong to the round just closed; from here on the room information counts only
    // the new round's.
    _leftRoundBets.clear();
    // When this step ends the hand, the result is announced and no next-card message is sent.
    if (_hand->over()) {
        finishHand();
        return;
    }
    msg_g2c_texasholdem_next_card next;
    for (unsigned char card : cards)
        next.add_publiccards(card);
    _context.broadcast(kNextCard, common::code::kNone, &next);
    promptActor();
}

// ---- settling and results ----

void TexasHoldemTable::finishHand() {
    // A hand can also end through onLeft, with a turn or a street pause still waiting. Both are
    // stopped before _handTimer is reused for the result.
    _turnTimer->cancel();
    _handTimer->cancel();
    // The hand settles first, because settle() and announceResult() read its players and results
    // afterwards.
    const std::vector<TexasHoldemHand::Result> results = _hand->settle();
    if (!settle(results))
        Log::line("room %d: a hand could not be settled; its stacks stay as they began", _context.roomId());
    announceResult(results);
    // _hand is kept while the result shows: it answers people entering the room and blocks a new
    // hand, while this flag refuses further bets.
    _showingResult = true;
    _handTimer->start(kResultSeconds, [this] { endResult(); });
}

// The hand's chips move between stacks, not balances: what a player won counts as paid to them
// and staked straight back, so the balance stays while the leaderboard sees the hand's net.
bool TexasHoldemTable::settle(const std::vector<TexasHoldemHand::Result>& results) {
    std::map<std::int32_t, std::int64_t> won;
    // Only seats with a result are listed here; the others count as having won 0 below.
    for (const auto& result : results)
        won[result.seat] = result.won;
    RoundResult round;
    round.game = e_game_type_texasholdem;
    std::vector<std::pair<std::int32_t, std::int64_t>> stacks;
    for (const auto& player : _hand->players()) {
        const auto sitter = _sitters.find(player.seat);
        // A seat with no sitter was left during the hand, and onLeft has dealt with its stack.
        // Bots have no account to settle.
        if (sitter == _sitters.end() || sitter->second.bot)
            continue;
        const std::int64_t payout = won.count(player.seat) ? won[player.seat] : 0;
        std::vector<RoundResult::Progress> progress{{kAchievementType, kPlayed, 1}};
        // Getting back no more than one bet is not a win: a payout of 200 on bets of 200 counts as
        // played only.
        if (payout > player.totalBet)
            progress.push_back({kAchievementType, kWon, 1});
        // One unit per whole small blind bet, and at least one: 250 at a small blind of 100 gives
        // 2, and a fold without betting gives 1. The small blind must not be zero.
        round.players.push_back({sitter->second.uid, payout, player.totalBet, payout,
                                 std::max<std::int64_t>(1, player.totalBet / smallBlind()), progress});
        stacks.emplace_back(sitter->second.uid, player.stack);
    }
    // The stacks are written inside the callback, so they are stored together with the round's
    // results; one failed write reports the whole settlement as failed.
    const bool committed = _context.services().settleRound(round, [&] {
        for (const auto& [uid, chips] : stacks)
            if (!_stacks.set(uid, chips))
                return false;
        return true;
    });
    for (const auto& player : _hand->players()) {
        const auto sitter = _sitters.find(player.seat);
        // After a failed commit the players' stacks in memory stay as they began, matching the
        // database. Bots are updated regardless, since nothing is stored for them.
        if (sitter == _sitters.end() || (!committed && !sitter->second.bot))
            continue;
        sitter->second.chips = player.stack;
        // The profile is a second copy of the bot's chips and has to follow the stack.
        if (BotProfile* profile = sitter->second.bot ? _context.bot(sitter->second.uid) : nullptr)
            profile->chips = player.stack;
    }
    return committed;
}

void TexasHoldemTable::announceResult(const std::vector<TexasHoldemHand::Result>& results) {
    // Hole cards are revealed only when more than one seat is still live; a hand won because the
    // others folded keeps them hidden.
    const bool showdown = _hand->liveCount() > 1;
    msg_g2c_texasholdem_result message;
    for (const auto& result : results) {
        auto* winner = message.add_cards();
        winner->set_seatid(static_cast<std::uint32_t>(result.seat));
        winner->set_winbets(static_cast<std::uint64_t>(result.won));
        if (showdown) {
            const TexasHoldemHand::Player* player = _hand->player(result.seat);
            winner->add_cards(player->hole[0]);
            winner->add_cards(player->hole[1]);
        }
        for (int pot : result.pots)
            winner->add_betpoolidx(static_cast<std::uint32_t>(pot));
    }
    _context.broadcast(kResult, common::code::kNone, &message);
}

void TexasHoldemTable::endResult() {
    // The hand must be cleared first: rebalanceBots skips bots in a hand and startHandSoon does
    // nothing while there is one.
    _hand.reset();
    _showingResult = false;
    rebalanceBots();
    // Surplus bots have left by now, so this only fills seats that are really short.
    if (playerCount() > 0)
        fillWithBots();
    // Has no effect if fillWithBots has already started the timer.
    startHandSoon();
}

// ---- leaving ----

void TexasHoldemTable::onLeft(std::int32_t uid, std::int32_t seat) {
    const auto sitter = _sitters.find(seat);
    // Also covers a seat that has been taken over by someone else or already cleared.
    if (sitter == _sitters.end() || sitter->second.uid != uid)
        return;
    // Outside a running hand, the sitter's own figure is the current one, including while a result
    // is being shown.
    std::int64_t behind = sitter->second.chips;
    const bool inHand = _hand && !_showingResult && _hand->player(seat);
    if (inHand) {
        const TexasHoldemHand::Player& player = *_hand->player(seat);
        // During a hand the sitter still holds the starting stack. Someone who began with 1000 and
        // has bet 300 takes back 700; returning 1000 would pay out chips that are also in the pot.
        behind = player.stack;
        if (player.streetBet > 0 && !player.folded)
            _leftRoundBets.push_back(player.streetBet);
    }
    // Leaving folds: what is in the pot stays there for the others to win.
    TableServices& services = _context.services();
    // The credit and the deletion of the stored stack belong in one transaction, or the chips
    // could exist twice or not at all.
    const bool returned = services.database.transaction([&] {
        if (behind > 0 && !services.ledger.addChips(uid, behind))
            return false;
        return _stacks.remove(uid);
    });
    if (!returned)
        Log::line("room %d uid %d: the stack could not be returned", _context.roomId(), uid);
    // Erased before the hand is told, because leave may end the hand and settle() would otherwise
    // write this seat's stack again.
    _sitters.erase(sitter);
    // Read before leave, which may change the actor. If someone else is acting, their prompt and
    // timer simply run on.
    const bool wasActing = inHand && _hand->actor() == seat;
    if (inHand && _hand->leave(seat)) {
        if (_hand->over())
            finishHand();
        else if (wasActing)
            promptActor();
    }
    rebalanceBots();
}

// ---- room information and requests ----

void TexasHoldemTable::onRoomEntered(std::int32_t uid) {
    msg_g2c_texasholdem_room_info info;
    info.set_state(!_hand           ? E_TEXASHOLDEM_STATE_WAITBEGIN
                   : _showingResult ? E_TEXASHOLDEM_STATE_HANDLE_RESULT
                                    : E_TEXASHOLDEM_STATE_BETTING);
    info.set_time_left(_hand && !_showingResult ? static_cast<std::uint32_t>(kTurnSeconds) : 0);
    info.set_dealerseatid(_hand ? static_cast<std::uint32_t>(_hand->button()) : kNoSeat);
    info.set_smallblindsid(_hand ? static_cast<std::uint32_t>(_hand->smallBlindSeat()) : kNoSeat);
    info.set_bigblindsid(_hand ? static_cast<std::uint32_t>(_hand->bigBlindSeat()) : kNoSeat);
    std::vector<TexasHoldemPots::Stake> gathered;
    if (_hand) {
        for (unsigned char card : _hand->board())
            info.add_publiccards(card);
        for (const auto& player : _hand->players()) {
            auto* bet = info.add_playerbetinfos();
            bet->set_seatid(static_cast<std::uint32_t>(player.seat));
            // The order of the tests matters: folded comes before all-in, and all-in before the
            // result state, so a seat that is all-in still shows as such once the hand is over.
            const E_TEXASHOLDEM_PLAYER_STATE state = player.folded    ? E_TEXASHOLDEM_PLAYER_STATE_DISCARD
                                                     : player.allIn   ? E_TEXASHOLDEM_PLAYER_STATE_ALLIN
                                                     : _showingResult ? E_TEXASHOLDEM_PLAYER_STATE_SHOW_RESULT
                                                     : _hand->actor() == player.seat
                                                         ? E_TEXASHOLDEM_PLAYER_STATE_SELECT
                                                         : E_TEXASHOLDEM_PLAYER_STATE_WAITING;
            bet->set_playerstate(state);
            bet->set_inputbets(static_cast<std::uint64_t>(player.stack));
            bet->set_totalbets(static_cast<std::uint64_t>(player.totalBet));
            bet->set_curroundbets(static_cast<std::uint64_t>(player.streetBet));
            // Only bets from earlier rounds go to the pots: a total of 150 with 50 on this street
            // gives 100 here.
            gathered.push_back({player.seat, player.totalBet - player.streetBet, player.folded});
        }
    }
    // The pots hold what earlier rounds gathered; this round's bets are still in front of the seats.
    std::vector<TexasHoldemPots::Pot> pots = TexasHoldemPots::build(gathered);
    // Without a hand, or before the first betting round has closed, there are no pots; one empty
    // pot at index 0 is sent instead.
    if (pots.empty())
        pots.push_back({});
    for (std::size_t i = 0; i < pots.size(); ++i) {
        auto* pool = info.add_betspools();
        pool->set_index(static_cast<std::uint32_t>(i));
        pool->set_bets(static_cast<std::uint64_t>(pots[i].amount));
    }
    for (std::int64_t bet : _leftRoundBets)
        info.add_currndleavepbets(static_cast<std::uint64_t>(bet));
    _context.send(uid, kRoomInfo, common::code::kNone, &info);
}

bool TexasHoldemTable::handle(std::int32_t uid, const Packet& packet) {
    // False means the message is not one this table handles. A bet that is refused still returns
    // true, as it has been dealt with.
    if (packet.id2 != ID2_C2G_TEXASHOLDEM_BET)
        return false;
    msg_c2g_texasholdem_bet request;
    const std::optional<std::int32_t> seat = _context.seatOf(uid);
    if (!PacketCodec::parse(packet, request) || !seat || !_hand || _showingResult) {
        Log::line("room %d uid %d: a bet with no hand to take it", _context.roomId(), uid);
        return true;
    }
    // The request carries an unsigned amount. It is capped at the largest signed value before the
    // cast, so that a huge number cannot turn negative.
    const auto chips =
        static_cast<std::int64_t>(std::min<std::uint64_t>(request.bets(), std::numeric_limits<std::int64_t>::max()));
    const std::optional<TexasHoldemHand::Action> action = _hand->act(*seat, request.isdiscard() != 0, chips);
    if (!action) {
        Log::line("room %d uid %d: refused a bet of %lld", _context.roomId(), uid, static_cast<long long>(chips));
        // Only the player whose turn it is gets the prompt again. The turn timer is not restarted,
        // so refused bets do not buy more time.
        if (_hand->actor() == *seat) {
            msg_g2c_texasholdem_canbet_notify again;
            again.set_seatid(static_cast<std::uint32_t>(*seat));
            _context.send(uid, kCanBet, common::code::kNone, &again);
        }
        return true;
    }
    apply(*action);
    return true;
}

} // namespace server
