#pragma once

#include <cstdint>
#include <string>

namespace server {

class Client;
class Clock;
class Database;
class Ledger;
class MonthCards;
class PurchaseVerifier;
class Router;
struct Packet;

// In-app purchases: the client forwards the sandbox store's signed token, the server checks the
// signature and credits the product once per order; a forged token or a replayed order is
// refused. The receipt path (5/1) carries the same token in a small JSON wrapper.
class PurchaseService {
public:
    PurchaseService(Router& router, Database& database, Ledger& ledger, MonthCards& monthCards,
                    const PurchaseVerifier& verifier, const Clock& clock);

private:
    enum class Outcome { Credited, Refused };

    void inAppPurchase(Client& client, const Packet& packet);
    void verifyReceipt(Client& client, const Packet& packet);
    // Never logs the token.
    Outcome credit(Client& client, const Packet& packet, const std::string& token);

    Database& _database;
    Ledger& _ledger;
    MonthCards& _monthCards;
    const PurchaseVerifier& _verifier;
    const Clock& _clock;
};

} // namespace server
