#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Closures that other threads hand to the main thread; the director runs them at the start
// of each frame. The only engine object that is safe to touch from any thread.
class TaskQueue {
public:
    void post(std::function<void()> task);
    // Runs what was queued before the call; tasks posted meanwhile wait for the next drain.
    void drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

} // namespace engine
