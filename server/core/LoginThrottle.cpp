/*
 * Counts failures and running checks for accounts and addresses in two tables with the same rules.
 * Each `start` that returns true takes a slot in both, which one `finish` or `cancel` with the
 * same names must give back. Old keys are swept from within `start`, at most once per
 * `longestDelay`.
 */
#include "server/core/LoginThrottle.h"

#include <algorithm>

namespace server {

bool LoginThrottle::start(const std::string& account, const std::string& address) {
    const Clock::time_point now = Clock::now();
    if (now - _lastForget >= _settings.longestDelay) {
        forgetOld(_accounts, now);
        forgetOld(_addresses, now);
        _lastForget = now;
    }
    Key& byAccount = _accounts[account];
    Key& byAddress = _addresses[address];
    byAccount.lastUse = byAddress.lastUse = now;
    // Both keys are tested before either is counted, so a refusal holds no slot and needs no
    // `finish`.
    if (!isOpen(byAccount, _settings.checksPerAccount, now) || !isOpen(byAddress, _settings.checksPerAddress, now))
        return false;
    ++byAccount.checking;
    ++byAddress.checking;
    return true;
}

void LoginThrottle::finish(const std::string& account, const std::string& address, bool matched) {
    const Clock::time_point now = Clock::now();
    Key& byAccount = _accounts[account];
    Key& byAddress = _addresses[address];
    endCheck(byAccount);
    endCheck(byAddress);
    byAccount.lastUse = byAddress.lastUse = now;
    if (matched) {
        // The address keeps its failures, so logging in to one account does not wipe out wrong
        // guesses at others.
        byAccount.failures = 0;
        return;
    }
    recordFailure(byAccount, _settings.freeFailuresPerAccount, now);
    recordFailure(byAddress, _settings.freeFailuresPerAddress, now);
}

void LoginThrottle::cancel(const std::string& account, const std::string& address) {
    endCheck(_accounts[account]);
    endCheck(_addresses[address]);
}

void LoginThrottle::recordFailure(Key& key, std::size_t freeFailures, Clock::time_point now) const {
    ++key.failures;
    if (key.failures <= freeFailures)
        return;
    // With the default settings an account's fourth failure shuts it for 1 s, the fifth for 2 s
    // and the sixth for 4 s. Capping the doublings at 20 keeps the shift and the product from
    // overflowing.
    const std::size_t doublings = std::min<std::size_t>(key.failures - freeFailures - 1, 20);
    const Clock::duration grown = _settings.firstDelay * (Clock::rep{1} << doublings);
    key.shutUntil = now + std::min(grown, _settings.longestDelay);
}

void LoginThrottle::forgetOld(std::unordered_map<std::string, Key>& keys, Clock::time_point now) const {
    std::erase_if(keys, [&](const auto& entry) {
        const Key& key = entry.second;
        // A key with a check under way must stay, or its slot would be forgotten and `start` would
        // admit another.
        return key.checking == 0 && now >= key.shutUntil && now - key.lastUse >= _settings.longestDelay;
    });
}

} // namespace server
