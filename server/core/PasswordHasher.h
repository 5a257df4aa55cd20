#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace boost::asio {
class io_context;
class thread_pool;
} // namespace boost::asio

namespace server {

// Argon2id hashing and checking of passwords. It takes tens of milliseconds and 64 MiB per
// call, so it runs on worker threads; the answer is posted back to the server's thread, where
// the rest of the server runs. Passwords are wiped from memory once used. At most `maxPending`
// calls wait or run at once: one more is refused at once rather than queued behind them.
class PasswordHasher {
public:
    PasswordHasher(boost::asio::io_context& io, std::size_t threads, std::size_t maxPending);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // False, and `done` never called, when the queue is full. Nothing on failure (out of memory).
    bool hash(std::string password, std::function<void(std::optional<std::string>)> done);
    bool verify(std::string storedHash, std::string password, std::function<void(bool)> done);

    // Waits for the work under way; answers that arrive afterwards are dropped with the loop.
    void stop();

private:
    boost::asio::io_context& _io;
    std::unique_ptr<boost::asio::thread_pool> _pool;
    const std::size_t _maxPending;
    // Counted on the server's thread: up when a call is queued, down when its answer arrives.
    std::size_t _pending = 0;
};

} // namespace server
