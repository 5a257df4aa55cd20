#pragma once

#include <optional>
#include <string>

// The desktop's stand-in for the phone's billing service. It "sells" every product at once and
// signs the purchase with the sandbox store key (Ed25519), as a real store signs its receipts,
// so the game server can tell a real sandbox purchase from a forged one.
//
// Purchase data is the text "product=<id>;order=<order id>;time=<unix seconds>;payload=<payload>",
// the payload being what the game asked to be bound to the purchase (the buyer's id). The purchase
// token is base64url(data) + "." + base64url(signature), and the signature alone is also given
// as base64url: neither contains "," or ":", which separate the fields of the billing answer.
class SandboxStore {
public:
    // `seedHex` is the 32-byte key seed as hex text (the content of the store key file).
    static std::optional<SandboxStore> fromSeedHex(const std::string& seedHex);
    static std::optional<SandboxStore> fromKeyFile(const std::string& file);

    struct Purchase {
        std::string token;     // what the client forwards to the game server
        std::string signature; // base64url
    };
    Purchase purchase(const std::string& productId, const std::string& orderId, long long unixTime,
                      const std::string& payload) const;

    static std::string base64Url(const unsigned char* data, size_t length);

private:
    SandboxStore() = default;
    unsigned char _secretKey[64] = {};
};
