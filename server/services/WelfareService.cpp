// Sections: the four information messages, the claims, the claim records.
#include "server/services/WelfareService.h"

#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/data/MonthCards.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"

#include "PB/message.pb.h"

namespace server {

namespace {

// Paid per month-card day, the same for today and for yesterday.
constexpr std::int64_t kMonthCardDailyChips = 20000;
// Charged in gold when yesterday's reward is fetched late; today's costs nothing.
constexpr std::int64_t kRetrieveYesterdayGold = 10;
// The n-th sign-in of a month pays n times this.
constexpr std::int64_t kSignInChipsPerDay = 1000;
// Chips for one benefit claim, which a player can make up to kBenefitTimes a day.
constexpr std::int64_t kBenefitChips = 5000;
constexpr std::int64_t kBenefitTimes = 3;
// The benefit helps only players holding fewer chips than this.
constexpr std::int64_t kBenefitThreshold = 10000;
constexpr std::int64_t kGoldenFingerChips = 3000;
constexpr std::int64_t kGoldenFingerTimes = 2;

} // namespace

WelfareService::WelfareService(Router& router, Database& database, Ledger& ledger, MonthCards& monthCards,
                               const Clock& clock)
    : _database(database), _ledger(ledger), _monthCards(monthCards), _clock(clock) {
    // The handlers capture this, so the service must outlive any dispatch through the router.
    router.on(MessageId{ID1_CG_WELFARE, ID2_C2G_WELFARE_INFO}, [this](Client& c, const Packet& p) { info(c, p); });
    router.on(MessageId{ID1_CG_WELFARE, ID2_C2G_MONTHCARD_GET_REWARD},
              [this](Client& c, const Packet& p) { monthCardReward(c, p); });
    router.on(MessageId{ID1_CG_WELFARE, ID2_C2G_SIGNIN}, [this](Client& c, const Packet& p) { signIn(c, p); });
    router.on(MessageId{ID1_CG_WELFARE, ID2_C2G_BENEFIT_GET}, [this](Client& c, const Packet& p) { benefit(c, p); });
    router.on(MessageId{ID1_CG_WELFARE, ID2_C2G_GOLDENFINGER_GET},
              [this](Client& c, const Packet& p) { goldenFinger(c, p); });
}

// ---- the four information messages ----

void WelfareService::info(Client& client, const Packet&) {
    sendMonthCardInfo(client);
    sendSignInInfo(client);
    // Read once, so both counters below refer to the same day even if midnight passes between
    // them.
    const std::int64_t today = _clock.today();
    sendTimes(client, Kind::Benefit, today, ID2_G2C_BENEFIT_INFO, common::code::kNone);
    sendTimes(client, Kind::GoldenFinger, today, ID2_G2C_GOLDENFINGER_INFO, common::code::kNone);
}

void WelfareService::sendMonthCardInfo(Client& client) {
    const std::int64_t today = _clock.today();
    const std::optional<MonthCards::Card> card = _monthCards.find(client.uid());
    msg_g2c_monthcard_info info;
    // The card still counts on lastDay, so it expires at the start of the next day: lastDay 100
    // gives the start of day 101. A lapsed card still reports its past expiry; no card gives 0.
    info.set_expiredtime(card ? static_cast<std::uint32_t>(_clock.startOfDay(card->lastDay + 1)) : 0);
    const bool active = card && card->covers(today);
    info.set_isgottoday(active && claims(client.uid(), Kind::MonthCard, today) > 0 ? 1 : 0);
    // Yesterday can be fetched only while the card also covers today, and not on the card's first
    // day. monthCardReward applies the same conditions, so keep the two in step.
    const bool yesterdayOpen =
        active && card->covers(today - 1) && claims(client.uid(), Kind::MonthCard, today - 1) == 0;
    info.set_cangetyesterday(yesterdayOpen ? 1 : 0);
    client.send(MessageId{ID1_CG_WELFARE, ID2_G2C_MONTHCARD_INFO},
                active ? common::code::kMonthCardActive : common::code::kMonthCardNone, &info);
}

void WelfareService::sendSignInInfo(Client& client) {
    msg_g2c_signin_info info;
    // Includes today once today's sign-in is recorded.
    info.set_gotday(static_cast<std::uint32_t>(signedDaysThisMonth(client.uid())));
    info.set_isgottoday(claims(client.uid(), Kind::SignIn, _clock.today()) > 0 ? 1 : 0);
    client.send(MessageId{ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO}, common::code::kNone, &info);
}

void WelfareService::sendTimes(Client& client, Kind kind, std::int64_t day, std::uint16_t id2, std::uint16_t code) {
    msg_g2c_benefit_info info;
    info.set_gottimes(static_cast<std::uint32_t>(claims(client.uid(), kind, day)));
    info.set_maxtimes(static_cast<std::uint32_t>(timesADay(kind)));
    // Both kinds are filled in through the benefit message; the golden finger's counts are then
    // copied into its own message type.
    if (kind == Kind::Benefit) {
        client.send(MessageId{ID1_CG_WELFARE, id2}, code, &info);
        return;
    }
    msg_g2c_goldenfinger_info finger;
    finger.set_gottimes(info.gottimes());
    finger.set_maxtimes(info.maxtimes());
    client.send(MessageId{ID1_CG_WELFARE, id2}, code, &finger);
}

// ---- the claims ----

// A refusal carries no body: the client would otherwise mark the reward as taken.
void WelfareService::monthCardReward(Client& client, const Packet& packet) {
    msg_c2g_monthcard_get_reward request;
    if (!Request::parse(client, packet, request))
        return;
    // Any type other than yesterday's is treated as a claim for today.
    const bool yesterday = request.type() == E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA;
    const std::int64_t today = _clock.today();
    const std::int64_t day = today - (yesterday ? 1 : 0);
    const bool given = _database.transaction([&] {
        const std::optional<MonthCards::Card> card = _monthCards.find(client.uid());
        // These checks run inside the transaction, together with the writes that depend on them.
        const bool open =
            card && card->covers(today) && card->covers(day) && claims(client.uid(), Kind::MonthCard, day) == 0;
        // The claim is recorded first, then the gold is charged, then the chips are paid; a
        // failing step stops those after it. Fetching yesterday on day 100 records day 99, takes
        // 10 gold and adds 20000 chips.
        return open && recordClaim(client.uid(), Kind::MonthCard, day) &&
               (!yesterday || _ledger.addGold(client.uid(), -kRetrieveYesterdayGold)) &&
               _ledger.addChips(client.uid(), kMonthCardDailyChips);
    });
    if (!given) {
        Request::refuse(client, packet, "no card, already taken or not enough gold");
        client.send(MessageId{ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD}, common::code::kMonthCardRefused);
        return;
    }
    msg_g2c_monthcard_get_reward reply;
    reply.set_type(request.type());
    client.send(MessageId{ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD}, common::code::kMonthCardGiven, &reply);
}

void WelfareService::signIn(Client& client, const Packet& packet) {
    const std::int64_t today = _clock.today();
    const bool given = _database.transaction([&] {
        // Has to be read before recordClaim adds today's row. With 4 earlier sign-ins this month
        // the payout is 1000 * (4 + 1) = 5000; read afterwards, the count would be 5 and the
        // payout 6000. Missed days do not reset it, as it is a count and not a streak.
        const std::int64_t signedDays = signedDaysThisMonth(client.uid());
        return claims(client.uid(), Kind::SignIn, today) == 0 && recordClaim(client.uid(), Kind::SignIn, today) &&
               _ledger.addChips(client.uid(), kSignInChipsPerDay * (signedDays + 1));
    });
    if (!given)
        Request::refuse(client, packet, "signed in today already");
    client.send(MessageId{ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES},
                given ? common::code::kSignInGiven : common::code::kSignInRefused);
}

void WelfareService::benefit(Client& client, const Packet& packet) {
    const std::int64_t today = _clock.today();
    const bool given = _database.transaction([&] {
        // The balance is checked anew for each claim: a player with 4000 chips goes to 9000, then
        // to 14000, and is refused the third time although one claim is left. Exactly 10000 is
        // already too many, and an unknown balance is refused.
        const std::optional<std::int64_t> chips = _ledger.chips(client.uid());
        return chips && *chips < kBenefitThreshold && claimCounted(client.uid(), Kind::Benefit, today, kBenefitChips);
    });
    if (!given)
        Request::refuse(client, packet, "too many chips or no benefit left today");
    // Sent after the transaction, so the count includes a claim just made. A refusal carries the
    // counts as well, unlike the month card's.
    sendTimes(client, Kind::Benefit, today, ID2_G2C_BENEFIT_GET,
              given ? common::code::kBenefitGiven : common::code::kBenefitRefused);
}

// Has no limit on the chips held; two claims of 3000 give at most 6000 a day.
void WelfareService::goldenFinger(Client& client, const Packet& packet) {
    const std::int64_t today = _clock.today();
    const bool given = _database.transaction(
        [&] { return claimCounted(client.uid(), Kind::GoldenFinger, today, kGoldenFingerChips); });
    if (!given)
        Request::refuse(client, packet, "no golden finger left today");
    sendTimes(client, Kind::GoldenFinger, today, ID2_G2C_GOLDENFINGER_GET,
              given ? common::code::kGoldenFingerGiven : common::code::kGoldenFingerRefused);
}

// Checks, counts, then pays, in that order. With a limit of 3, a player with 2 claims passes and
// is recorded as 3; the next call finds 3 < 3 false and writes nothing.
bool WelfareService::claimCounted(std::int32_t uid, Kind kind, std::int64_t day, std::int64_t chips) {
    return claims(uid, kind, day) < timesADay(kind) && recordClaim(uid, kind, day) && _ledger.addChips(uid, chips);
}

// Every kind but Benefit gets the golden finger's limit, so this is meaningful for those two only.
// Month card and sign-in allow one claim a day by testing that claims is 0.
std::int64_t WelfareService::timesADay(Kind kind) { return kind == Kind::Benefit ? kBenefitTimes : kGoldenFingerTimes; }

// ---- the claim records ----

std::int64_t WelfareService::claims(std::int32_t uid, Kind kind, std::int64_t day) {
    auto row = _database.prepare("SELECT times FROM welfare_claims WHERE uid = ?1 AND kind = ?2 AND day = ?3");
    // No row means nothing was claimed that day, hence 0.
    return row.bind(1, uid).bind(2, static_cast<int>(kind)).bind(3, day).next() ? row.integer(0) : 0;
}

std::int64_t WelfareService::signedDaysThisMonth(std::int32_t uid) {
    const std::int64_t today = _clock.today();
    // Counts rows, not the sum of times: there is one row per day signed in. BETWEEN includes both
    // ends, so the first of the month and today both count.
    auto row =
        _database.prepare("SELECT COUNT(*) FROM welfare_claims WHERE uid = ?1 AND kind = ?2 AND day BETWEEN ?3 AND ?4");
    row.bind(1, uid).bind(2, static_cast<int>(Kind::SignIn)).bind(3, _clock.firstDayOfMonth(today)).bind(4, today);
    return row.next() ? row.integer(0) : 0;
}

bool WelfareService::recordClaim(std::int32_t uid, Kind kind, std::int64_t day) {
    // The first claim of a day inserts times 1, and a repeat raises it to 2, 3 and so on. No limit
    // is enforced here, so callers check claims first. The conflict clause relies on (uid, kind,
    // day) being unique in the table.
    auto upsert = _database.prepare("INSERT INTO welfare_claims (uid, kind, day, times) VALUES (?1, ?2, ?3, 1) "
                                    "ON CONFLICT (uid, kind, day) DO UPDATE SET times = times + 1");
    return upsert.bind(1, uid).bind(2, static_cast<int>(kind)).bind(3, day).run();
}

} // namespace server
