#pragma once

#include <cstdint>

namespace server {

class Client;
class Clock;
class Database;
class Ledger;
class MonthCards;
class Router;
struct Packet;

// The daily rewards: the month card (today's reward, and yesterday's for gold), the sign-in
// calendar of the month, the benefit for players low on chips, and the golden finger. Every
// claim is counted per local day in the database.
class WelfareService {
public:
    WelfareService(Router& router, Database& database, Ledger& ledger, MonthCards& monthCards, const Clock& clock);

private:
    enum class Kind { MonthCard = 1, SignIn = 2, Benefit = 3, GoldenFinger = 4 };

    void info(Client& client, const Packet& packet);
    void sendMonthCardInfo(Client& client);
    void sendSignInInfo(Client& client);
    // The times a counted reward was taken on the day and may be taken a day, as the message
    // `id2` carries them.
    void sendTimes(Client& client, Kind kind, std::int64_t day, std::uint16_t id2, std::uint16_t code);

    void monthCardReward(Client& client, const Packet& packet);
    void signIn(Client& client, const Packet& packet);
    void benefit(Client& client, const Packet& packet);
    void goldenFinger(Client& client, const Packet& packet);
    // Inside a transaction: the benefit or the golden finger taken once more on the day, while
    // the day's times allow it.
    bool claimCounted(std::int32_t uid, Kind kind, std::int64_t day, std::int64_t chips);
    static std::int64_t timesADay(Kind kind);

    std::int64_t claims(std::int32_t uid, Kind kind, std::int64_t day);
    std::int64_t signedDaysThisMonth(std::int32_t uid);
    // Inside a transaction.
    bool recordClaim(std::int32_t uid, Kind kind, std::int64_t day);

    Database& _database;
    Ledger& _ledger;
    MonthCards& _monthCards;
    const Clock& _clock;
};

} // namespace server
