/*
 * Keeps a random identity in a file and returns the same one on later runs. Content of the wrong
 * form is replaced.
 */
#include "DeviceIdentity.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr size_t kIdentityBytes = 16;

// Exactly 32 hex digits, in either case; a missing file reads as an empty line and fails here.
bool isIdentity(const std::string& text) {
    return text.size() == kIdentityBytes * 2 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string readFirstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string newIdentity() {
    unsigned char bytes[kIdentityBytes];
    randombytes_buf(bytes, sizeof bytes);
    char hex[kIdentityBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

} // namespace

std::string DeviceIdentity::loadOrCreate(const std::string& file) {
    const std::string existing = readFirstLine(file);
    if (isIdentity(existing))
        return existing;

    // A second initialisation returns 1, which is fine; only a negative result means no random
    // numbers, and the caller gets an empty identity.
    if (sodium_init() < 0)
        return {};
    const std::string identity = newIdentity();
    std::ofstream out(file, std::ios::trunc);
    out << identity << '\n';
    // Closing flushes the text, so a write that fails only then still shows in the check below.
    out.close();
    chmod(file.c_str(), S_IRUSR | S_IWUSR);
    if (!out)
        std::fprintf(stderr, "device identity: cannot keep %s; this run uses a fresh one\n", file.c_str());
    return identity;
}
