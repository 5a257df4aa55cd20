#pragma once

#include "server/data/ProfileChange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

class msg_c2g_set_user_info;

namespace server {

class Accounts;
class Client;
class Gifts;
class Likes;
class PasswordHasher;
class RoomService;
class Router;
class Sessions;
struct Packet;

// The player's own account: binding the device account to an e-mail and password, reading
// any player's profile, editing one's own.
class AccountService {
public:
    AccountService(Router& router, Accounts& accounts, Gifts& gifts, Likes& likes, const RoomService& rooms,
                   Sessions& sessions, PasswordHasher& hasher);

private:
    void bind(Client& client, const Packet& packet);
    void finishBinding(std::int32_t uid, const std::string& email, const std::optional<std::string>& hash);
    void userInfo(Client& client, const Packet& packet);
    void setUserInfo(Client& client, const Packet& packet);
    static std::optional<ProfileChange> validProfileChange(const msg_c2g_set_user_info& request);

    Accounts& _accounts;
    Gifts& _gifts;
    Likes& _likes;
    const RoomService& _rooms;
    Sessions& _sessions;
    PasswordHasher& _hasher;
    // Players whose password is being hashed for a binding.
    std::unordered_set<std::int32_t> _binding;
};

} // namespace server
