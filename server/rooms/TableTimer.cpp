/*
 * Runs one callback after a delay given in game seconds. Each start or cancel bumps a shared
 * generation number, and a completed wait runs its action only while that number still matches the
 * one it was armed with.
 */
#include "server/rooms/TableTimer.h"

#include "server/core/Clock.h"

#include <boost/asio/steady_timer.hpp>

namespace server {

class TableTimer::Wait {
public:
    explicit Wait(boost::asio::io_context& io) : timer(io) {}
    boost::asio::steady_timer timer;
};

TableTimer::TableTimer(boost::asio::io_context& io, const Clock& clock)
    : _clock(clock), _wait(std::make_unique<Wait>(io)) {}

TableTimer::~TableTimer() { cancel(); }

void TableTimer::start(double gameSeconds, std::function<void()> action) {
    cancel();
    _pending = true;
    const unsigned generation = ++*_generation;
    std::weak_ptr<unsigned> current = _generation;
    _wait->timer.expires_after(_clock.realDuration(gameSeconds));
    // The error code is ignored: a cancelled wait is recognised by its outdated generation. The
    // weak pointer is tested before any member is touched, because the handler may outlive the
    // timer.
    _wait->timer.async_wait([this, current, generation, action = std::move(action)](const boost::system::error_code&) {
        const std::shared_ptr<unsigned> alive = current.lock();
        if (!alive || *alive != generation)
            return;
        // Cleared before the action runs, so that an action which calls start() again leaves the
        // timer pending.
        _pending = false;
        action();
    });
}

void TableTimer::cancel() {
    ++*_generation;
    _pending = false;
    _wait->timer.cancel();
}

} // namespace server
