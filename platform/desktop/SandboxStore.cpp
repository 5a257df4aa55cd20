/*
 * Makes signed purchases from a key seed. The seed, given as hex or read from a file's first line,
 * is expanded once into the secret key, and purchase signs its text with that key without changing
 * the store.
 */
#include "SandboxStore.h"

#include <sodium.h>

#include <fstream>

std::optional<SandboxStore> SandboxStore::fromSeedHex(const std::string& seedHex) {
    // A negative result alone is a failure; libsodium returns 1 when it was initialised before.
    if (sodium_init() < 0)
        return std::nullopt;
    unsigned char seed[crypto_sign_SEEDBYTES];
    size_t length = 0;
    // Line ends and blanks are skipped, any other character that is not hex fails. Shorter text
    // parses too, hence the length check: exactly 64 hex digits make the 32 bytes.
    const bool parsed =
        sodium_hex2bin(seed, sizeof seed, seedHex.data(), seedHex.size(), " \r\n\t", &length, nullptr) == 0;
    if (!parsed || length != sizeof seed)
        return std::nullopt;
    SandboxStore store;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_seed_keypair(publicKey, store._secretKey, seed);
    sodium_memzero(seed, sizeof seed);
    return store;
}

std::optional<SandboxStore> SandboxStore::fromKeyFile(const std::string& file) {
    std::ifstream in(file);
    std::string seedHex;
    // A file that cannot be read leaves the text empty, which fromSeedHex refuses for its length.
    std::getline(in, seedHex);
    return fromSeedHex(seedHex);
}

std::string SandboxStore::base64Url(const unsigned char* data, size_t length) {
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The size includes the closing zero, which the resize cuts off: a 64-byte signature takes 87
    // bytes here and ends as 86 characters.
    std::string text(sodium_base64_encoded_len(length, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), data, length, variant);
    text.resize(text.find('\0'));
    return text;
}

SandboxStore::Purchase SandboxStore::purchase(const std::string& productId, const std::string& orderId,
                                              long long unixTime, const std::string& payload) const {
    const std::string data =
        "product=" + productId + ";order=" + orderId + ";time=" + std::to_string(unixTime) + ";payload=" + payload;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    unsigned char signature[crypto_sign_BYTES];
    // The signature covers the plain text, not its base64 form, so a verifier has to decode the
    // token's first part before checking it.
    crypto_sign_detached(signature, nullptr, bytes, data.size(), _secretKey);
    const std::string signatureText = base64Url(signature, sizeof signature);
    return {base64Url(bytes, data.size()) + "." + signatureText, signatureText};
}
