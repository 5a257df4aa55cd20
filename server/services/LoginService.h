#pragma once

#include "server/core/CreationQuota.h"
#include "server/core/LoginThrottle.h"
#include "server/data/Accounts.h"
#include "server/net/ConnectionHandler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

class msg_c2l_login;

namespace server {

class Connection;
class PasswordHasher;
class Sessions;
struct Packet;
struct PlayerRecord;

// The login server: checks the client version and the account (a device identity, or an
// e-mail account with its password) and hands out a session key and the gate's address.
class LoginService : public ConnectionHandler {
public:
    struct Settings {
        std::int32_t minVersion = 1;
        // Scheme and host of the gate, as the client connects to it ("ws://127.0.0.1").
        std::string gateHost;
        std::uint16_t gatePort = 0;
        // New device accounts one address may make at once, and how soon it may make one more.
        std::size_t newAccountsPerAddress = 20;
        std::chrono::steady_clock::duration newAccountRefill = std::chrono::seconds(30);
    };

    LoginService(Settings settings, Accounts& accounts, Sessions& sessions, PasswordHasher& hasher);
    void setGatePort(std::uint16_t port) { _settings.gatePort = port; }

    void onOpen(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) override;
    void onClose(const std::shared_ptr<Connection>& connection) override;

private:
    void login(const std::shared_ptr<Connection>& connection, const Packet& packet);
    void deviceLogin(const std::shared_ptr<Connection>& connection, const msg_c2l_login& request);
    bool mayCreateAccount(const Connection& connection);
    void accountLogin(const std::shared_ptr<Connection>& connection, const msg_c2l_login& request);
    void checkPassword(const std::shared_ptr<Connection>& connection, const std::string& email,
                       const Accounts::Credentials& credentials, const std::string& password);
    void finishCheck(const std::shared_ptr<Connection>& connection, std::int32_t uid, bool matches);
    void admit(const std::shared_ptr<Connection>& connection, const PlayerRecord& player);
    void refuse(const std::shared_ptr<Connection>& connection, std::uint16_t code, const char* reason);

    Settings _settings;
    Accounts& _accounts;
    Sessions& _sessions;
    PasswordHasher& _hasher;
    // Connections whose password is being checked; they wait for that answer.
    std::unordered_set<std::uint64_t> _checking;
    LoginThrottle _throttle;
    CreationQuota _newAccounts;
    // Connections that have made a device account: a phone makes one, once.
    std::unordered_set<std::uint64_t> _created;
};

} // namespace server
