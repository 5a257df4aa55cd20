#pragma once

#include "server/data/PlayerRecord.h"
#include "server/data/ProfileChange.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Clock;
class Database;

// Player accounts: device accounts made on first sight, the e-mail binding with its password
// hash, the profile. Balances change only through the Ledger.
class Accounts {
public:
    struct NewPlayer {
        std::int64_t chips = 0;
        std::int32_t gold = 0;
        std::int64_t capacity = 0;
    };
    struct Credentials {
        std::int32_t uid = 0;
        std::string passwordHash;
        bool disabled = false;
    };
    enum class BindResult { Bound, AlreadyBound, EmailTaken, Failed };

    Accounts(Database& database, const Clock& clock, NewPlayer newPlayer);

    std::optional<PlayerRecord> find(std::int32_t uid);
    bool exists(std::int32_t uid);
    // The account of this device; nothing when it has none yet.
    std::optional<PlayerRecord> findForDevice(const std::string& deviceId);
    // The account of this device, made when the device is new; nothing when the database fails.
    std::optional<PlayerRecord> findOrCreateForDevice(const std::string& deviceId);
    std::optional<Credentials> credentials(const std::string& email);
    BindResult bind(std::int32_t uid, const std::string& email, const std::string& passwordHash);
    // False for an unknown uid.
    bool disable(std::int32_t uid);
    bool updateProfile(std::int32_t uid, const ProfileChange& change);

private:
    std::optional<std::int32_t> uidForDevice(const std::string& deviceId);
    bool createForDevice(const std::string& deviceId);
    std::optional<bool> isBound(std::int32_t uid);

    Database& _database;
    const Clock& _clock;
    NewPlayer _newPlayer;
};

} // namespace server
