#pragma once

#include <functional>
#include <memory>

// A callback that calls `owner`'s method for as long as the owner lives and does nothing after:
// what the owner owns can hold it without keeping the owner alive in a cycle.
template <class Owner, class... Args>
std::function<void(Args...)> weakCallback(const std::shared_ptr<Owner>& owner, void (Owner::*method)(Args...)) {
    return [weak = std::weak_ptr<Owner>(owner), method](Args... args) {
        if (const std::shared_ptr<Owner> self = weak.lock())
            (self.get()->*method)(args...);
    };
}
