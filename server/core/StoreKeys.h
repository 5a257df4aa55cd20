#pragma once

#include <array>
#include <optional>
#include <string>

namespace server {

// The Ed25519 key pair of the desktop sandbox store. The store (on the client side) signs
// purchases with the secret seed; the server only ever holds the public half.
class StoreKeys {
public:
    static constexpr const char* kSecretFileName = "sandbox-store.key";
    static constexpr const char* kPublicFileName = "sandbox-store.pub";

    using PublicKey = std::array<unsigned char, 32>;

    // Writes a new pair into `directory`: the seed as hex, readable by the owner only, and the
    // public key as hex. False, with the reason in `error`, when a file cannot be written.
    static bool generate(const std::string& directory, std::string& error);
    // Nothing when the file does not hold exactly one hex-encoded public key.
    static std::optional<PublicKey> loadPublicKey(const std::string& file);
};

} // namespace server
