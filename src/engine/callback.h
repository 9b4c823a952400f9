#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace wb {

// A callback bound to the lifetime of a guard object (a clip, a timer ...). The guard is held
// weakly: once it is gone the callback does nothing, and while it runs the guard is kept alive.
// A small callable that copies as plain bytes (a member function and its object, a lambda that
// captures pointers and numbers) is kept inside the callback itself: calling or copying it
// allocates nothing. Any other callable is kept on the heap, shared between copies.
class Callback {
public:
    Callback() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(std::weak_ptr<const void> guard, F&& f) : guard_(std::move(guard)) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_same_v<Fn, std::function<void()>> || std::is_pointer_v<Fn>) {
            if (!f) return;  // an empty function makes an empty callback
        }
        if constexpr (sizeof(Fn) <= kInline && alignof(Fn) <= 8 &&
                      std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>) {
            ::new (static_cast<void*>(inline_)) Fn(std::forward<F>(f));
            call_ = [](const void* p) { (*static_cast<const Fn*>(p))(); };
        } else {
            heap_ = std::make_shared<const std::function<void()>>(std::forward<F>(f));
            call_ = [](const void* p) { (*static_cast<const std::function<void()>*>(p))(); };
        }
    }

    explicit operator bool() const { return call_ != nullptr; }
    bool alive() const { return call_ && !guard_.expired(); }
    // The call may replace or destroy this callback: it runs on a copy of the callable.
    void operator()() const {
        if (!call_) return;
        auto keep = guard_.lock();
        if (!keep) return;
        if (heap_) {
            auto fn = heap_;
            call_(fn.get());
        } else {
            alignas(8) unsigned char copy[kInline];
            std::memcpy(copy, inline_, kInline);
            call_(copy);
        }
    }
    // The same call, for holders that never replace or destroy the callback while it runs.
    void callInPlace() const {
        if (!call_) return;
        auto keep = guard_.lock();
        if (keep) call_(heap_ ? static_cast<const void*>(heap_.get()) : inline_);
    }

private:
    static constexpr size_t kInline = 24;
    std::weak_ptr<const void> guard_;
    void (*call_)(const void*) = nullptr;
    std::shared_ptr<const std::function<void()>> heap_;
    alignas(8) unsigned char inline_[kInline] = {};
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
