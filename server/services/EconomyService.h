#pragma once

#include <cstdint>

namespace server {

class Accounts;
class Client;
class Clock;
class Database;
class Ledger;
class Router;
struct Packet;
struct PlayerRecord;

// The free-chips store (it fills by the hour up to its capacity), its capacity upgrades for
// gold, and the chip packages of the shop, bought with gold.
class EconomyService {
public:
    EconomyService(Router& router, Database& database, Accounts& accounts, Ledger& ledger, const Clock& clock);

private:
    void freeChips(Client& client, const Packet& packet);
    void sendStoreState(Client& client, const PlayerRecord& player);
    void collect(Client& client, const Packet& packet, const PlayerRecord& player);
    void upgradeCapacity(Client& client, const Packet& packet);
    void buy(Client& client, const Packet& packet);
    std::int64_t storedChips(const PlayerRecord& player) const;

    Database& _database;
    Accounts& _accounts;
    Ledger& _ledger;
    const Clock& _clock;
};

} // namespace server
