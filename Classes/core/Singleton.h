#pragma once

// The one process-wide instance of T, created on first use. It is never destroyed, so that
// nothing running late at exit can reach a dead instance.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& instance() {
        if (!_instance)
            _instance = new T();
        return *_instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
