#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

// Intrusive reference count. Objects start unowned (count 0); the first RefPtr takes them.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++_referenceCount; }
    void release() {
        assert(_referenceCount > 0);
        if (--_referenceCount == 0)
            delete this;
    }
    int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int _referenceCount = 0;
};

// Owning holder of a Ref. It converts to a raw pointer only from a named holder, so a
// temporary (the result of create()) cannot silently turn into a dangling pointer.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* p) : _ptr(p) {
        if (_ptr)
            _ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._ptr) {}
    RefPtr(RefPtr&& o) noexcept : _ptr(std::exchange(o._ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : _ptr(o.detach()) {}
    ~RefPtr() {
        if (_ptr)
            _ptr->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_ptr, o._ptr);
        return *this;
    }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    operator T*() const& { return _ptr; }
    operator T*() const&& = delete;

    // Gives up ownership without releasing; used when moving between holder types.
    T* detach() { return std::exchange(_ptr, nullptr); }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_ptr, o._ptr); }

private:
    T* _ptr = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}

} // namespace engine
