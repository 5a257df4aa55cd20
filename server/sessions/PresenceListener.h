#pragma once

namespace server {

class Client;

// Told when a logged-in player leaves the gate: the connection closed, or a newer login of the
// same player replaced it.
class PresenceListener {
public:
    virtual ~PresenceListener() = default;
    virtual void onOffline(Client& client) = 0;
};

} // namespace server
