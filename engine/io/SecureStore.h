#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Protects secrets that must not sit readable in the settings store (a saved password):
// authenticated encryption under a key that only the platform's secure store holds. On the
// desktop that is a random per-user key file "secure.key" in the writable folder, readable by
// its owner only and made on first use. Protected texts are printable and start with a
// version prefix, so a stored value tells whether it is protected at all.
class SecureStore {
public:
    static constexpr const char* kKeyFileName = "secure.key";
    static constexpr std::string_view kPrefix = "sb1:";

    static SecureStore& getInstance();
    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // Nothing when no key can be read or made: the caller then keeps no secret at all.
    std::optional<std::string> protect(std::string_view text);
    // Nothing for a text that is not protected, was altered, or was made under another key.
    std::optional<std::string> unprotect(std::string_view encoded);
    // Carries the version prefix; says nothing about whether it will open.
    static bool isProtected(std::string_view text);

private:
    static constexpr std::size_t kKeyBytes = 32;

    SecureStore() = default;
    // The key of the current writable folder, read or made when the folder changed.
    bool haveKey();
    void forgetKey();

    std::array<std::uint8_t, kKeyBytes> _key{};
    std::string _keyFile;
    bool _hasKey = false;
};

} // namespace engine
