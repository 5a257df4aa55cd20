#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace server {

// How many new device accounts one address may make: a burst of `burst`, then one more every
// `refill`. A phone makes one when it is first started; a script making thousands is held to this.
class CreationQuota {
public:
    using Clock = std::chrono::steady_clock;

    CreationQuota(std::size_t burst, Clock::duration refill) : _burst(burst), _refill(refill) {}

    // Takes one creation from the address's allowance; false when none is left.
    bool take(const std::string& address);

private:
    struct Allowance {
        double left = 0;
        Clock::time_point updated;
    };

    void forgetFull(Clock::time_point now);

    const std::size_t _burst;
    const Clock::duration _refill;
    std::unordered_map<std::string, Allowance> _allowances;
    Clock::time_point _lastForget;
};

} // namespace server
