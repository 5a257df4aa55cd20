/*
 * Declares the service whose constructor registers its private handlers with the router, which is
 * how requests reach them.
 */
#pragma once

namespace server {

class Accounts;
class Client;
class Database;
class Friends;
class Ledger;
class Likes;
class RoomService;
class Router;
class Sessions;
struct Packet;

// Likes between players and invitations of friends into one's room.
class SocialService {
public:
    SocialService(Router& router, Database& database, Accounts& accounts, Likes& likes, Friends& friends,
                  Ledger& ledger, const RoomService& rooms, Sessions& sessions);

private:
    void like(Client& client, const Packet& packet);
    void invite(Client& client, const Packet& packet);

    // These are references, not owned objects, so all of them have to outlive the service.
    Database& _database;
    Accounts& _accounts;
    Likes& _likes;
    Friends& _friends;
    Ledger& _ledger;
    const RoomService& _rooms;
    Sessions& _sessions;
};

} // namespace server
