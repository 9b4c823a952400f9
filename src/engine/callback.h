#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace wb {

// A callback bound to the lifetime of a guard object (a clip, a timer ...). The guard is held
// weakly: once it is gone the callback does nothing, and while it runs the guard is kept alive.
class Callback {
public:
    Callback() = default;
    Callback(std::weak_ptr<const void> guard, std::function<void()> fn)
        : guard_(std::move(guard)), fn_(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool alive() const { return fn_ && !guard_.expired(); }
    void operator()() const {
        if (!fn_) return;
        auto keep = guard_.lock();
        if (!keep) return;
        auto fn = fn_;  // the call may replace this callback
        fn();
    }
    // The same call without the copy, for holders that never replace or destroy the callback
    // while it runs (the runtime's own handler lists).
    void callInPlace() const {
        if (!fn_) return;
        auto keep = guard_.lock();
        if (keep) fn_();
    }

private:
    std::weak_ptr<const void> guard_;
    std::function<void()> fn_;
};

// Identity of a handler, so that adding the same handler twice adds it once and removing it
// finds it: the object and the member function, or the object and a caller's tag.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 24> member{};
    bool operator==(const HandlerKey& o) const {
        return object == o.object && member == o.member;
    }
};

template <class T, class M>
HandlerKey keyOf(const T* obj, M method) {
    static_assert(sizeof(M) <= 24, "member function pointer too large");
    HandlerKey k;
    k.object = static_cast<const void*>(obj);
    std::memcpy(k.member.data(), &method, sizeof(M));
    return k;
}

inline HandlerKey keyOfTag(const void* obj, int tag) {
    HandlerKey k;
    k.object = obj;
    std::memcpy(k.member.data(), &tag, sizeof(tag));
    k.member[23] = 0xA5;  // keeps tags apart from member pointers
    return k;
}

template <class T>
std::weak_ptr<const void> guardOf(T* obj) {
    return std::weak_ptr<const void>(obj->weak_from_this());
}

// The guard of a handler that must be able to run: an object that no shared owner holds yet
// (a clip inside its own constructor) would make a handler that never runs, so that is an error
// at the call rather than a silent no-op.
template <class T>
std::weak_ptr<const void> liveGuardOf(T* obj) {
    auto g = guardOf(obj);
    if (g.expired())
        throw std::logic_error(
            "a handler's object is not held by a shared owner yet (a clip cannot register handlers, "
            "timers or tweens in its constructor; do it in its frame-1 script)");
    return g;
}

// cb(this, &Clip::method) or cb(this, [this]{ ... }): a callback that runs only while `obj` lives.
template <class T, class R, class C>
Callback cb(T* obj, R (C::*method)()) {
    return Callback(liveGuardOf(obj), [obj, method] { (obj->*method)(); });
}
template <class T, class F, class = std::enable_if_t<std::is_invocable_v<F>>>
Callback cb(T* obj, F&& f) {
    return Callback(liveGuardOf(obj), std::forward<F>(f));
}

// A non-owning link to an object that may go away (owner links, references between clips).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : p_(std::shared_ptr<T>(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.lock()) {}

    std::shared_ptr<T> lock() const { return p_.lock(); }
    T* get() const { return p_.lock().get(); }
    explicit operator bool() const { return !p_.expired(); }
    T* operator->() const {
        T* t = get();
        if (!t) throw std::logic_error("use of a reference to an object that is gone");
        return t;
    }
    T& operator*() const { return *operator->(); }
    void reset() { p_.reset(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    std::weak_ptr<T> p_;
};

}  // namespace wb
