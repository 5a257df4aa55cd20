/*
 * Keeps an allowance per address that refills from the time elapsed at its next attempt, so no
 * timer is needed.
 */
#include "server/core/CreationQuota.h"

#include <algorithm>

namespace server {

bool CreationQuota::take(const std::string& address) {
    const Clock::time_point now = Clock::now();
    if (now - _lastForget >= _refill * _burst)
        forgetFull(now);
    const auto [found, isNew] = _allowances.try_emplace(address, Allowance{static_cast<double>(_burst), now});
    Allowance& allowance = found->second;
    // Fractions count: with a refill of ten minutes, five minutes earn 0.5. A refused attempt
    // banks what was earned too, so retrying does not put off the next creation.
    const double earned = std::chrono::duration<double>(now - allowance.updated) / _refill;
    allowance.left = std::min(static_cast<double>(_burst), allowance.left + earned);
    allowance.updated = now;
    if (allowance.left < 1)
        return false;
    allowance.left -= 1;
    return true;
}

// An address whose allowance has refilled is as good as one never seen.
void CreationQuota::forgetFull(Clock::time_point now) {
    _lastForget = now;
    std::erase_if(_allowances, [&](const auto& entry) {
        const Allowance& allowance = entry.second;
        return allowance.left + std::chrono::duration<double>(now - allowance.updated) / _refill >= _burst;
    });
}

} // namespace server
