/*
 * Collects closures under a mutex and runs them in posting order on the draining thread.
 */
#include "engine/base/TaskQueue.h"

namespace engine {

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
}

void TaskQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Tasks run after the lock is released, so they can post without deadlock.
        batch.swap(_tasks);
    }
    for (auto& task : batch)
        task();
}

size_t TaskQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _tasks.size();
}

void TaskQueue::clear() {
    // Declared before the lock, so the closures are destroyed after unlocking.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(_mutex);
    dropped.swap(_tasks);
}

} // namespace engine
