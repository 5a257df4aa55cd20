/*
 * Keeps two maps by uid: login keys waiting to be redeemed, and the clients now online.
 */
#include "server/sessions/Sessions.h"

#include "server/sessions/Client.h"

#include <sodium.h>

namespace server {

namespace {

constexpr std::size_t kKeyBytes = 32;

std::string randomKey() {
    unsigned char bytes[kKeyBytes];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits per byte plus the terminating zero: 32 bytes make 64 characters in a buffer
    // of 65.
    char hex[kKeyBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return hex;
}

} // namespace

Sessions::Sessions(std::chrono::steady_clock::duration keyLifetime) : _keyLifetime(keyLifetime) {}

std::string Sessions::issueKey(std::int32_t uid) {
    dropExpiredKeys();
    // One entry per uid, so a new key replaces the player's older one.
    IssuedKey& issued = _keys[uid];
    issued.key = randomKey();
    issued.expiry = std::chrono::steady_clock::now() + _keyLifetime;
    return issued.key;
}

bool Sessions::redeemKey(std::int32_t uid, std::string_view key) {
    const auto found = _keys.find(uid);
    if (found == _keys.end())
        return false;
    const IssuedKey& issued = found->second;
    const bool fresh = std::chrono::steady_clock::now() < issued.expiry;
    // The lengths are compared first because sodium_memcmp reads the same number of bytes from
    // both sides.
    const bool matches =
        key.size() == issued.key.size() && sodium_memcmp(key.data(), issued.key.data(), key.size()) == 0;
    // A wrong key leaves the issued one in place; a matching key is used up below even if it has
    // expired.
    if (!matches)
        return false;
    _keys.erase(found);
    return fresh;
}

void Sessions::dropExpiredKeys() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(_keys, [now](const auto& entry) { return entry.second.expiry <= now; });
}

// The client needs its uid set beforehand, since that is the map key. Returns the client it
// displaced, or null.
std::shared_ptr<Client> Sessions::attach(const std::shared_ptr<Client>& client) {
    std::shared_ptr<Client>& slot = _online[client->uid()];
    std::shared_ptr<Client> previous = std::move(slot);
    slot = client;
    return previous;
}

void Sessions::detach(const Client& client) {
    const auto found = _online.find(client.uid());
    // Compares the object, not just the uid, so a replaced client that detaches late does not
    // remove its successor.
    if (found != _online.end() && found->second.get() == &client)
        _online.erase(found);
}

std::shared_ptr<Client> Sessions::find(std::int32_t uid) const {
    const auto found = _online.find(uid);
    return found == _online.end() ? nullptr : found->second;
}

void Sessions::send(std::int32_t uid, MessageId id, std::uint16_t code,
                    const google::protobuf::MessageLite* body) const {
    const auto found = _online.find(uid);
    if (found != _online.end())
        found->second->send(id, code, body);
}

} // namespace server
