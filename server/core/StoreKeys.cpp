/*
 * Makes an Ed25519 key pair from a fresh random seed, stores both halves as one line of hex each,
 * and reads a public key back. Generation writes the secret file first and the public one second,
 * and stops at the first failure. Loading accepts the format that generation writes and looks at
 * the first line only.
 */
#include "server/core/StoreKeys.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace server {

namespace {

// sodium_bin2hex writes two digits per byte and a closing NUL, hence the extra character that
// pop_back drops: 32 bytes need 65 characters and give 64 digits.
std::string hex(const unsigned char* bytes, std::size_t length) {
    std::string text(length * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, length);
    text.pop_back();
    return text;
}

bool writeFile(const std::string& path, const std::string& content, mode_t mode) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (file < 0)
        return false;
    // An existing file keeps its old mode through O_CREAT; the secret must not.
    bool written = ::fchmod(file, mode) == 0;
    std::size_t done = 0;
    // write may take fewer bytes than offered, so each round goes on from `done`; a count of zero
    // or less ends the loop as a failure.
    while (written && done < content.size()) {
        const ssize_t count = ::write(file, content.data() + done, content.size() - done);
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    // The call stands before `written` so that it runs even after a failed write; close below does
    // likewise and thus always releases the descriptor.
    written = ::fsync(file) == 0 && written;
    return ::close(file) == 0 && written;
}

} // namespace

bool StoreKeys::generate(const std::string& directory, std::string& error) {
    if (sodium_init() < 0) {
        error = "libsodium did not start";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(directory, made);
    unsigned char seed[crypto_sign_SEEDBYTES];
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    randombytes_buf(seed, sizeof seed);
    crypto_sign_seed_keypair(publicKey, secretKey, seed);
    std::string seedText = hex(seed, sizeof seed) + "\n";
    const std::string secretPath = (std::filesystem::path(directory) / kSecretFileName).string();
    const std::string publicPath = (std::filesystem::path(directory) / kPublicFileName).string();
    // The result is checked only after the wiping below, so the seed, its hex and the secret key
    // leave memory on failure too.
    const bool wroteSecret = writeFile(secretPath, seedText, 0600);
    sodium_memzero(seed, sizeof seed);
    sodium_memzero(secretKey, sizeof secretKey);
    sodium_memzero(seedText.data(), seedText.size());
    if (!wroteSecret) {
        error = "cannot write " + secretPath;
        return false;
    }
    if (!writeFile(publicPath, hex(publicKey, sizeof publicKey) + "\n", 0644)) {
        error = "cannot write " + publicPath;
        return false;
    }
    return true;
}

std::optional<StoreKeys::PublicKey> StoreKeys::loadPublicKey(const std::string& file) {
    std::ifstream in(file);
    std::string text;
    if (!std::getline(in, text))
        return std::nullopt;
    PublicKey key{};
    std::size_t length = 0;
    // Skipping "\r" admits a line with a Windows ending. More than 64 digits overflow the buffer
    // and fail to parse; 62 digits parse but give a length of 31, which the next check refuses.
    const bool parsed =
        sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), " \r\t", &length, nullptr) == 0;
    if (!parsed || length != key.size())
        return std::nullopt;
    return key;
}

} // namespace server
