// Sections: room info, the spin, settling a spin, the messages.
#include "server/games/slots/SlotsTable.h"

#include "common/ResultCodes.h"
#include "common/SlotsTables.h"
#include "server/core/Log.h"
#include "server/data/Ledger.h"
#include "server/games/slots/SlotsBetTable.h"
#include "server/games/slots/SlotsReelStrips.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/TableContext.h"
#include "server/rooms/TableServices.h"
#include "server/services/LeaderboardService.h"

#include "PB/message.pb.h"

#include <algorithm>

namespace server {

namespace {

constexpr MessageId kRoomInfo{ID1_CG_SLOTS, ID2_G2C_SLOTS_ROOM_INFO};
// Carries results and refusals alike; the code sent with it, kNone or kSlotsSpinRefused, tells
// them apart.
constexpr MessageId kResult{ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT};
constexpr MessageId kJackpotChange{ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE};
// The achievement catalogue's slots rows: spins played, spins won.
constexpr std::int32_t kPlayedProgress = 1;
constexpr std::int32_t kWonProgress = 2;

} // namespace

SlotsTable::SlotsTable(TableContext& context) : _context(context), _jackpots(context.services().database) {}

// ---- room info ----

void SlotsTable::onRoomEntered(std::int32_t uid) {
    msg_g2c_slots_room_info info;
    // The pot and the player's own figure go to the entering player alone; later changes of the
    // pot arrive through announceJackpot.
    info.set_curjackpot(static_cast<std::uint64_t>(currentJackpot()));
    info.set_todaywinbet(static_cast<std::uint64_t>(_context.services().leaderboard.paidToday(uid, kGame)));
    _context.send(uid, kRoomInfo, common::code::kNone, &info);
}

bool SlotsTable::handle(std::int32_t uid, const Packet& packet) {
    // True means the message was a bet, even if the spin is then refused; any other message is
    // left to the caller.
    if (packet.id2 != ID2_C2G_SLOTS_BET)
        return false;
    spin(uid, packet);
    return true;
}

// The refusal names the player, so that the client can tell its own from another's.
void SlotsTable::refuse(std::int32_t uid, const Packet& packet, const char* reason) {
    Log::line("room %d uid %d: refused %u/%u (%s)", _context.roomId(), uid, packet.id1, packet.id2, reason);
    msg_g2c_slots_result refusal;
    refusal.set_playerid(static_cast<std::uint32_t>(uid));
    refusal.set_results("");
    refusal.set_winbets(0);
    refusal.set_wintype(E_SLOTS_WINTYPE_NORMAL);
    _context.send(uid, kResult, common::code::kSlotsSpinRefused, &refusal);
}

// ---- the spin: everything checked, then drawn and booked at once ----

void SlotsTable::spin(std::int32_t uid, const Packet& packet) {
    msg_c2g_slots_bet request;
    if (!PacketCodec::parse(packet, request)) {
        refuse(uid, packet, "malformed body");
        return;
    }
    const std::int32_t level = _context.kind().level;
    // This must come before the stake is computed: it bounds the lines to 1 to 9 and the bet to
    // one of the level's own, so the signed conversion below keeps its value.
    if (!SlotsBetTable::isValid(level, request.line(), request.bet())) {
        refuse(uid, packet, "lines or bet outside the level's options");
        return;
    }
    const auto betPerLine = static_cast<std::int64_t>(request.bet());
    const std::int64_t stake = betPerLine * request.line();
    // A player whose balance cannot be read counts as having 0 chips and is refused.
    if (_context.services().ledger.chips(uid).value_or(0) < stake) {
        refuse(uid, packet, "stake above the balance");
        return;
    }
    // The outcome is drawn and booked before anyone hears of it. If booking fails, the player gets
    // a refusal and the drawn spin is dropped without being shown.
    const std::optional<Settlement> settlement = settle(uid, request.line(), betPerLine);
    if (!settlement) {
        refuse(uid, packet, "the spin could not be booked");
        return;
    }
    announceResult(uid, *settlement);
}

// ---- settling a spin ----

std::optional<SlotsTable::Settlement> SlotsTable::settle(std::int32_t uid, std::uint32_t lines,
                                                         std::int64_t betPerLine) {
    const std::int32_t level = _context.kind().level;
    const std::int64_t stake = betPerLine * lines;
    Settlement settlement;
    settlement.spin = SlotsSpin::evaluate(SlotsReelStrips::grid(_stops.next()), static_cast<int>(lines));
    // Five wilds alone do not win the pot; the bet must also be the level's largest on all nine
    // lines. Otherwise they earn just their line pay.
    settlement.jackpotWon = settlement.spin.fiveWilds() && SlotsBetTable::isMaxBet(level, lines, betPerLine);
    // The stake's share joins the pot before the payout is worked out, so a winner also gets the
    // share of the winning spin. With 900000 in the pot and a stake of 900, the jackpot is 900009.
    const std::int64_t jackpot = currentJackpot() + SlotsBetTable::jackpotShare(stake);
    // The multiple is per chip bet on a line, so it is scaled by the bet per line and not by the
    // whole stake: multiple 25 at 100 per line pays 2500, whether one line or nine were played.
    settlement.payout = settlement.spin.multiple() * betPerLine + (settlement.jackpotWon ? jackpot : 0);
    const RoundResult round{
        kGame, {{uid, stake, stake, settlement.payout, experienceFor(stake), progressOf(settlement.payout)}}};
    // The new pot is written from within settleRound, which receives the success of that write as
    // the lambda's result. A won pot starts again at the seed; otherwise the pot is stored with
    // the share added.
    const bool committed = _context.services().settleRound(round, [&] {
        return _jackpots.set(kGame, level, settlement.jackpotWon ? SlotsBetTable::jackpotSeed(level) : jackpot);
    });
    if (!committed)
        return std::nullopt;
    return settlement;
}

std::vector<RoundResult::Progress> SlotsTable::progressOf(std::int64_t payout) {
    std::vector<RoundResult::Progress> progress{{E_ACHIEVEMNET_TYPE_SLOTMACHINE, kPlayedProgress, 1}};
    // Won means that something was paid, not that the player came out ahead: a payout of 20 on a
    // stake of 90 still counts.
    if (payout > 0)
        progress.push_back({E_ACHIEVEMNET_TYPE_SLOTMACHINE, kWonProgress, 1});
    return progress;
}

// A spin's experience: its stake counted in the level's smallest bets per line.
std::int64_t SlotsTable::experienceFor(std::int64_t stake) const {
    // With a smallest bet of 10, a stake of 450 gives 45. The result is at least 1, also for a
    // level without bets.
    const auto bets = common::SlotsTables::betsPerLine(_context.kind().level);
    return bets ? std::max<std::int64_t>(1, stake / bets->front()) : 1;
}

std::int64_t SlotsTable::currentJackpot() {
    const std::int32_t level = _context.kind().level;
    // Until a pot has been stored for the level, its seed stands in, so the first spin adds its
    // share to the seed.
    return _jackpots.amount(kGame, level).value_or(SlotsBetTable::jackpotSeed(level));
}

// ---- the messages: the result to the whole room, so that the others see the win ----

void SlotsTable::announceResult(std::int32_t uid, const Settlement& settlement) {
    msg_g2c_slots_result result;
    result.set_playerid(static_cast<std::uint32_t>(uid));
    result.set_results(SlotsSpin::resultText(settlement.spin.grid()));
    // This is the whole payout, jackpot included and the stake not deducted. The win type below
    // comes from the best line alone, so the jackpot does not affect it.
    result.set_winbets(static_cast<std::uint64_t>(settlement.payout));
    result.set_wintype(static_cast<E_SLOTS_WINTYPE>(settlement.spin.winType()));
    _context.broadcast(kResult, common::code::kNone, &result);
    if (settlement.jackpotWon)
        Log::line("room %d uid %d: won the jackpot", _context.roomId(), uid);
    // Sent after lost spins too, since a stake can raise the pot without a win.
    announceJackpot();
}

void SlotsTable::announceJackpot() {
    msg_g2c_jackpot_change change;
    // The pot is read again here, so this must run after settle has committed; the room then sees
    // the raised or restarted amount.
    change.set_jackpot(static_cast<std::uint64_t>(currentJackpot()));
    _context.broadcast(kJackpotChange, common::code::kNone, &change);
}

} // namespace server
