#pragma once

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace server {

class Clock;

// A one-shot timer in game time for a game table: a round that lasts 15 game seconds lasts
// 15 / scale real seconds. Destroying the timer cancels it.
class TableTimer {
public:
    TableTimer(boost::asio::io_context& io, const Clock& clock);
    ~TableTimer();
    TableTimer(const TableTimer&) = delete;
    TableTimer& operator=(const TableTimer&) = delete;

    // Arming a pending timer replaces its call.
    void start(double gameSeconds, std::function<void()> action);
    void cancel();
    bool pending() const { return _pending; }

private:
    class Wait;

    const Clock& _clock;
    std::unique_ptr<Wait> _wait;
    bool _pending = false;
    // Tells a wait that completes after a cancel, a re-arm or the timer's end that its call is
    // gone; a completed wait can still run after the asio timer was cancelled or destroyed.
    std::shared_ptr<unsigned> _generation = std::make_shared<unsigned>(0);
};

} // namespace server
