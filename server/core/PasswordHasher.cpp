/*
 * Runs libsodium's slow password functions on a thread pool and posts each answer to the
 * `io_context`. `_pending` has no lock, so `hash` and `verify` must be called on the one thread
 * that runs that loop. Workers touch just what they were handed and never the counter.
 */
#include "server/core/PasswordHasher.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <sodium.h>

namespace server {

namespace {

void wipe(std::string& secret) {
    // Unlike a plain `memset`, this is not optimised away although the string is not read again.
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

PasswordHasher::PasswordHasher(boost::asio::io_context& io, std::size_t threads, std::size_t maxPending)
    : _io(io), _pool(std::make_unique<boost::asio::thread_pool>(threads)), _maxPending(maxPending) {}

// The pool's tasks capture `this`, so they must end before the members go. Posted answers capture
// it too, so the loop must not run them after destruction.
PasswordHasher::~PasswordHasher() { stop(); }

void PasswordHasher::stop() { _pool->join(); }

bool PasswordHasher::hash(std::string password, std::function<void(std::optional<std::string>)> done) {
    if (_pending >= _maxPending) {
        wipe(password);
        return false;
    }
    ++_pending;
    boost::asio::post(*_pool, [this, password = std::move(password), done = std::move(done)]() mutable {
        // The stored string carries its own salt and limits, which is why `verify` needs nothing
        // else.
        char stored[crypto_pwhash_STRBYTES];
        const bool hashed =
            crypto_pwhash_str_alg(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) == 0;
        wipe(password);
        std::optional<std::string> result;
        if (hashed)
            result = std::string(stored);
        boost::asio::post(_io, [this, done = std::move(done), result = std::move(result)] {
            --_pending;
            done(result);
        });
    });
    return true;
}

bool PasswordHasher::verify(std::string storedHash, std::string password, std::function<void(bool)> done) {
    if (_pending >= _maxPending) {
        wipe(password);
        return false;
    }
    ++_pending;
    boost::asio::post(*_pool, [this, storedHash = std::move(storedHash), password = std::move(password),
                               done = std::move(done)]() mutable {
        // A malformed stored hash or a lack of memory also comes out as no match.
        const bool matches = crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
        wipe(password);
        boost::asio::post(_io, [this, done = std::move(done), matches] {
            --_pending;
            done(matches);
        });
    });
    return true;
}

} // namespace server
