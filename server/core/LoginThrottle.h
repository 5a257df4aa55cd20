#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace server {

// Limits password guessing, for each account and for each address: a few wrong passwords are
// free, then every one more shuts the key for twice as long as the last (up to a ceiling). Checks
// run one at a time for an account and two at a time for an address (players behind one router
// may log in together), so a crowd of guesses never queues on the hashing threads ahead of other
// players. Everything runs on the server's one thread.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        std::size_t freeFailuresPerAccount = 3;
        // Several players may share an address behind one router.
        std::size_t freeFailuresPerAddress = 10;
        Clock::duration firstDelay = std::chrono::seconds(1);
        Clock::duration longestDelay = std::chrono::minutes(5);
        std::size_t checksPerAccount = 1;
        std::size_t checksPerAddress = 2;
    };

    LoginThrottle() = default;
    explicit LoginThrottle(Settings settings) : _settings(settings) {}

    // Whether a check of this account's password from this address may start now; when it may,
    // it counts as under way until `finish`.
    bool start(const std::string& account, const std::string& address);
    void finish(const std::string& account, const std::string& address, bool matched);
    // The check did not run after all: it counts neither way.
    void cancel(const std::string& account, const std::string& address);

private:
    struct Key {
        std::size_t failures = 0;
        std::size_t checking = 0;
        Clock::time_point shutUntil;
        Clock::time_point lastUse;
    };

    static bool isOpen(const Key& key, std::size_t checks, Clock::time_point now) {
        return key.checking < checks && now >= key.shutUntil;
    }
    static void endCheck(Key& key) { key.checking -= key.checking > 0 ? 1 : 0; }
    void recordFailure(Key& key, std::size_t freeFailures, Clock::time_point now) const;
    // Keys long unused are forgotten, so the tables stay as small as the recent traffic.
    void forgetOld(std::unordered_map<std::string, Key>& keys, Clock::time_point now) const;

    Settings _settings;
    std::unordered_map<std::string, Key> _accounts;
    std::unordered_map<std::string, Key> _addresses;
    Clock::time_point _lastForget;
};

} // namespace server
