/*
 * Encrypts texts with libsodium's XChaCha20-Poly1305 under a key kept in a file in the writable
 * folder. Both directions depend on haveKey(), which reads or makes that file and caches the key
 * with the path it came from, so moving the writable folder switches keys. A protected text is the
 * prefix followed by the base64 of nonce, ciphertext and tag, in that order, and unprotect() takes
 * the same layout apart.
 */
#include "engine/io/SecureStore.h"

#include "engine/io/FileUtils.h"

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// Closes its descriptor on every way out of a function; a negative number stands for a failed open
// and is left alone. Copying is barred because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

// read() may deliver less than was asked, so this loops until `size` bytes are in. End of file
// before that is a failure, and `data` may then be partly filled.
bool readFully(int fd, std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Anything but a plain file of exactly one key is refused, so that a link planted in the
// folder cannot point the key somewhere else.
bool readKey(const std::string& file, std::uint8_t* key, std::size_t size) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    // The checks use the open descriptor, not the name, so they describe the very file that is
    // read below.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(size))
        return false;
    return readFully(fd.get(), key, size);
}

// Written under a temporary name and linked into place: a reader never sees half a key, and
// two programs starting at once end up with the same one.
bool makeKey(const std::string& file, std::size_t size) {
    // mkstemp needs the six X's at the end and replaces them in place. The name sits beside the
    // target because a hard link cannot cross file systems.
    std::string temporary = file + ".XXXXXX";
    const Descriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        return false;
    std::vector<std::uint8_t> key(size);
    randombytes_buf(key.data(), key.size());
    // The contents are flushed before the link is made, so the final name does not appear ahead of
    // the key's bytes on disk.
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 && writeFully(fd.get(), key.data(), key.size()) &&
                         ::fsync(fd.get()) == 0;
    sodium_memzero(key.data(), key.size());
    // EEXIST means another program placed its key first. That counts as success, and haveKey()
    // then reads the winner's key, not this one.
    const bool placed = written && (::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    return placed;
}

std::string toBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64);
    // The encoded length includes that zero: 3 bytes need 5 places, of which 4 are text.
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    // Four characters carry three bytes; the extra 3 cover a remainder and keep the buffer
    // non-empty.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, the decoder stops at a foreign character and still reports success, so
    // the comparison is what rejects trailing text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end, kBase64) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The prefix is authenticated along with the ciphertext, so both directions must pass the same
// bytes and length.
const unsigned char* additionalData() { return reinterpret_cast<const unsigned char*>(SecureStore::kPrefix.data()); }

} // namespace

SecureStore& SecureStore::getInstance() {
    static SecureStore store;
    return store;
}

SecureStore::~SecureStore() { forgetKey(); }

bool SecureStore::isProtected(std::string_view text) { return text.starts_with(kPrefix); }

std::optional<std::string> SecureStore::protect(std::string_view text) {
    if (!haveKey())
        return std::nullopt;
    // With a 24-byte nonce and a 16-byte tag, a 10-byte text takes 50 bytes here and 68 characters
    // in base64.
    std::vector<std::uint8_t> sealed(kNonceBytes + text.size() + kTagBytes);
    // A nonce must not repeat under one key. Drawing a new one each time also makes equal texts
    // encrypt differently.
    randombytes_buf(sealed.data(), kNonceBytes);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceBytes, &sealedLength,
                                               reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                               additionalData(), kPrefix.size(), nullptr, sealed.data(), _key.data());
    return std::string(kPrefix) + toBase64(sealed);
}

std::optional<std::string> SecureStore::unprotect(std::string_view encoded) {
    if (!isProtected(encoded))
        return std::nullopt;
    const auto sealed = fromBase64(encoded.substr(kPrefix.size()));
    // The length test has to precede the subtraction below, which would wrap around for short
    // input. haveKey() comes last so that malformed text does not cause a key file to be made.
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes || !haveKey())
        return std::nullopt;
    std::string text(sealed->size() - kNonceBytes - kTagBytes, '\0');
    unsigned long long textLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &textLength, nullptr,
                                                   sealed->data() + kNonceBytes, sealed->size() - kNonceBytes,
                                                   additionalData(), kPrefix.size(), sealed->data(), _key.data()) != 0)
        return std::nullopt;
    return text;
}

bool SecureStore::haveKey() {
    const FileUtils& files = FileUtils::getInstance();
    const std::string keyFile = files.getWritablePath().empty() ? "" : files.getWritablePath() + kKeyFileName;
    if (_hasKey && keyFile == _keyFile)
        return true;
    // The old key goes before anything can fail, so a failure never leaves the previous folder's
    // key in use.
    forgetKey();
    if (keyFile.empty() || sodium_init() < 0 || !files.ensureWritablePath())
        return false;
    // An existing file of the wrong size is not replaced: the first read refuses it, the link in
    // makeKey() finds the name taken, and the second read refuses it again.
    _hasKey = readKey(keyFile, _key.data(), _key.size()) ||
              (makeKey(keyFile, _key.size()) && readKey(keyFile, _key.data(), _key.size()));
    if (_hasKey)
        _keyFile = keyFile;
    return _hasKey;
}

void SecureStore::forgetKey() {
    // sodium_memzero is not optimised away, as a plain memset before destruction could be.
    sodium_memzero(_key.data(), _key.size());
    _keyFile.clear();
    _hasKey = false;
}

} // namespace engine
