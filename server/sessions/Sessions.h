#pragma once

#include "server/net/MessageId.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace google::protobuf {
class MessageLite;
}

namespace server {

class Client;

// Who may log in at the gate, and who is logged in. The login server issues a random session
// key per login; the gate redeems it once, within a short time. Keys live only in memory.
class Sessions {
public:
    explicit Sessions(std::chrono::steady_clock::duration keyLifetime);

    // A new key replaces any unused one of the same player.
    std::string issueKey(std::int32_t uid);
    // True once per issued key, while it is fresh.
    bool redeemKey(std::int32_t uid, std::string_view key);

    // Registers a logged-in client; returns the one it replaces, if any.
    std::shared_ptr<Client> attach(const std::shared_ptr<Client>& client);
    // Only when `client` is the one registered for its uid.
    void detach(const Client& client);
    std::shared_ptr<Client> find(std::int32_t uid) const;
    bool isOnline(std::int32_t uid) const { return _online.count(uid) != 0; }
    std::size_t onlineCount() const { return _online.size(); }

    // Nothing happens for a player who is not online.
    void send(std::int32_t uid, MessageId id, std::uint16_t code,
              const google::protobuf::MessageLite* body = nullptr) const;

private:
    struct IssuedKey {
        std::string key;
        std::chrono::steady_clock::time_point expiry;
    };

    void dropExpiredKeys();

    std::chrono::steady_clock::duration _keyLifetime;
    std::unordered_map<std::int32_t, IssuedKey> _keys;
    std::unordered_map<std::int32_t, std::shared_ptr<Client>> _online;
};

} // namespace server
