#pragma once

#include "server/core/StoreKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Checks the signed purchase tokens of the sandbox store: base64url(data) "." base64url(sig),
// where data is "product=<id>;order=<order id>;time=<unix seconds>;payload=<buyer uid>" and sig its detached Ed25519
// signature. Without a public key every purchase is refused.
class PurchaseVerifier {
public:
    struct Purchase {
        std::string product;
        std::string order;
        std::int64_t time = 0;
        // The buyer the store bound the purchase to.
        std::string payload;
    };

    explicit PurchaseVerifier(std::optional<StoreKeys::PublicKey> publicKey);

    bool configured() const { return _publicKey.has_value(); }
    // The purchase of a token that the store signed; nothing for a forged or malformed one.
    std::optional<Purchase> verify(std::string_view token) const;

private:
    static std::optional<Purchase> parseData(std::string_view data);

    std::optional<StoreKeys::PublicKey> _publicKey;
};

} // namespace server
