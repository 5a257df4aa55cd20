/*
 * Reads a purchase out of a token made of data, a dot and a signature, both parts in unpadded
 * URL-safe base64. The signature covers the decoded data, which is parsed only once the store's
 * public key has confirmed it. Any failure gives an empty result without a reason, and with no key
 * configured every token is refused.
 */
#include "server/core/PurchaseVerifier.h"

#include <sodium.h>

#include <charconv>

namespace server {

namespace {

constexpr std::size_t kMaxTokenSize = 2048;
constexpr std::size_t kMaxFieldSize = 128;

std::optional<std::string> decodeBase64Url(std::string_view text) {
    // Decoded bytes are fewer than the base64 characters, so the text's size is room enough; the
    // surplus is trimmed below.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    const bool decoded =
        sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) == 0;
    // Given an `end` pointer, the decoder stops at a foreign character and still reports success,
    // so a second dot or trailing text is caught here.
    if (!decoded || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// "name=value" at the front of `rest`, up to the next ';' (or the end for the last field).
std::optional<std::string_view> takeField(std::string_view& rest, std::string_view name, bool last) {
    if (rest.substr(0, name.size()) != name)
        return std::nullopt;
    rest.remove_prefix(name.size());
    // From "order=A1;time=5" this takes "A1" and leaves "time=5". The last field runs to the end,
    // so its value may contain semicolons.
    const std::size_t end = last ? rest.size() : rest.find(';');
    if (end == std::string_view::npos || end == 0 || end > kMaxFieldSize)
        return std::nullopt;
    const std::string_view value = rest.substr(0, end);
    rest.remove_prefix(last ? end : end + 1);
    return value;
}

} // namespace

PurchaseVerifier::PurchaseVerifier(std::optional<StoreKeys::PublicKey> publicKey) : _publicKey(publicKey) {}

std::optional<PurchaseVerifier::Purchase> PurchaseVerifier::verify(std::string_view token) const {
    if (!_publicKey || token.size() > kMaxTokenSize)
        return std::nullopt;
    const std::size_t dot = token.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::string> data = decodeBase64Url(token.substr(0, dot));
    const std::optional<std::string> signature = decodeBase64Url(token.substr(dot + 1));
    // The verifying call takes no signature length and reads `crypto_sign_BYTES` bytes, so the
    // size must be checked first.
    if (!data || !signature || signature->size() != crypto_sign_BYTES)
        return std::nullopt;
    const bool signedByStore = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                                           reinterpret_cast<const unsigned char*>(data->data()),
                                                           data->size(), _publicKey->data()) == 0;
    if (!signedByStore)
        return std::nullopt;
    return parseData(*data);
}

std::optional<PurchaseVerifier::Purchase> PurchaseVerifier::parseData(std::string_view data) {
    std::string_view rest = data;
    const auto product = takeField(rest, "product=", false);
    // Each field is tried only if the one before was found, so testing `payload` at the end covers
    // all four and their order.
    const auto order = product ? takeField(rest, "order=", false) : std::nullopt;
    const auto time = order ? takeField(rest, "time=", false) : std::nullopt;
    const auto payload = time ? takeField(rest, "payload=", true) : std::nullopt;
    if (!payload)
        return std::nullopt;
    Purchase purchase{std::string(*product), std::string(*order), 0, std::string(*payload)};
    const auto [end, error] = std::from_chars(time->data(), time->data() + time->size(), purchase.time);
    // `from_chars` stops at the first character that is no digit, so "12x" is refused by the end
    // check and a number too large by the error.
    if (error != std::errc() || end != time->data() + time->size())
        return std::nullopt;
    return purchase;
}

} // namespace server
