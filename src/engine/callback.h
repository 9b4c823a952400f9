#pragma once
#include <array>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace wb {

// An object that stays in one piece while one of its callbacks runs, without a reference being
// taken for the call (a shared reference costs two atomic operations). Made by makeGuarded,
// whose owners know the pins: when the last owner goes while the object is pinned, its weak
// references expire at once as usual, but it is destroyed only when the last pin is released,
// that is when the outermost callback running on it returns (where a reference held for the
// call would have been dropped). Its memory stays until its last weak reference goes, as with
// make_shared. Pins belong to the runtime's thread: the count is a plain integer.
class Guarded {
public:
    Guarded() = default;
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;
    // Whether its last owner has gone while it was pinned: it is about to be destroyed.
    bool going() const { return going_; }
    // Whether its owners wait for the pins (it was made by makeGuarded).
    bool pinnable() const { return pinnable_; }
    // A pinnable object's weak guard, made with it (a guard made from weak_from_this would
    // take and drop a reference to convert its type); empty for one that is not pinnable.
    const std::weak_ptr<const void>& guard() const { return self_; }

    // Keeps a pinnable object alive for the scope; null pins nothing.
    class Pin {
    public:
        explicit Pin(Guarded* g) : g_(g) {
            if (g_) ++g_->pins_;
        }
        [[gnu::always_inline]] ~Pin() {
            if (g_ && --g_->pins_ == 0 && g_->going_) g_->destroyNow();
        }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        Guarded* g_;
    };

    // The end of a T made by makeGuarded, when its last owner goes: now, or at its last pin.
    template <class T>
    static void ownersGone(T* obj) {
        Guarded* g = obj;
        if (g->pins_ == 0) {
            obj->~T();
            return;
        }
        g->going_ = true;  // its memory stays: `self_` is released only once it is gone
    }

protected:
    virtual ~Guarded() = default;

private:
    template <class T, class... A>
    friend std::shared_ptr<T> makeGuarded(A&&... args);
    [[gnu::noinline]] void destroyNow() {  // the rare end, out of the callers' way
        auto memory = std::move(self_);  // released once the object is gone
        this->~Guarded();
    }
    uint32_t pins_ = 0;
    bool going_ = false;
    bool pinnable_ = false;
    std::weak_ptr<const void> self_;
};

// The allocator of makeGuarded: the object and its owners' count in one block, as make_shared
// has them; the object's end goes through Guarded::ownersGone.
template <class U>
struct GuardedAllocator {
    using value_type = U;
    GuardedAllocator() = default;
    template <class V>
    GuardedAllocator(const GuardedAllocator<V>&) {}
    U* allocate(size_t n) { return std::allocator<U>().allocate(n); }
    void deallocate(U* p, size_t n) { std::allocator<U>().deallocate(p, n); }
    template <class X>
    void destroy(X* p) {
        if constexpr (std::is_base_of_v<Guarded, X>) Guarded::ownersGone(p);
        else p->~X();
    }
    template <class V>
    bool operator==(const GuardedAllocator<V>&) const { return true; }
    template <class V>
    bool operator!=(const GuardedAllocator<V>&) const { return false; }
};

// A shared T whose destruction waits for the callbacks running on it (see Guarded).
template <class T, class... A>
std::shared_ptr<T> makeGuarded(A&&... args) {
    static_assert(std::is_base_of_v<Guarded, T>);
    auto owner = std::allocate_shared<T>(GuardedAllocator<T>(), std::forward<A>(args)...);
    Guarded* g = owner.get();
    g->pinnable_ = true;
    g->self_ = owner;
    return owner;
}

// What pins `obj` for a callback: the object itself when its destruction waits for pins, else
// null (the callback then holds a reference while it runs).
template <class T>
Guarded* pinOf(T* obj) {
    if constexpr (std::is_base_of_v<Guarded, T>) {
        auto* g = const_cast<Guarded*>(static_cast<const Guarded*>(obj));
        return g->pinnable() ? g : nullptr;
    } else {
        return nullptr;
    }
}

// A callback bound to the lifetime of a guard object (a clip, a timer ...). The guard is held
// weakly: once it is gone the callback does nothing, and while it runs the guard is kept alive:
// pinned when it was made by makeGuarded (no atomic operation on the call), else by a shared
// reference taken for the call.
// A small callable that copies as plain bytes (a member function and its object, a lambda that
// captures pointers and numbers) is kept inside the callback itself: calling or copying it
// allocates nothing. Any other callable is kept on the heap, shared between copies.
class Callback {
public:
    Callback() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(std::weak_ptr<const void> guard, F&& f) : Callback(std::move(guard), nullptr, std::forward<F>(f)) {}
    // `pin`: the guard itself, when pinOf gives it.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(std::weak_ptr<const void> guard, Guarded* pin, F&& f) : guard_(std::move(guard)), pin_(pin) {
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
    [[gnu::always_inline]] void operator()() const {
        if (!call_ || guard_.expired()) return;
        if (heap_) {
            auto fn = heap_;
            run(fn.get());
        } else {
            alignas(8) unsigned char copy[kInline];
            std::memcpy(copy, inline_, kInline);
            run(copy);
        }
    }
    // The same call, for holders that never replace or destroy the callback while it runs.
    void callInPlace() const {
        if (!call_ || guard_.expired()) return;
        run(heap_ ? static_cast<const void*>(heap_.get()) : inline_);
    }

private:
    // The call, with the guard (alive) kept alive while it runs.
    [[gnu::always_inline]] void run(const void* fn) const {
        if (pin_) {
            Guarded::Pin pin(pin_);
            call_(fn);
            return;
        }
        auto keep = guard_.lock();
        if (keep) call_(fn);
    }
    static constexpr size_t kInline = 24;
    std::weak_ptr<const void> guard_;
    Guarded* pin_ = nullptr;  // the guard, when its destruction waits for pins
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
    if constexpr (std::is_base_of_v<Guarded, T>) {
        const Guarded* g = obj;
        if (g->pinnable()) return g->guard();
    }
    return std::weak_ptr<const void>(obj->weak_from_this());
}

// Whether a shared owner holds `obj`, or held it until it went during one of its callbacks.
template <class T>
bool goingOrHeld(const T* obj) {
    if constexpr (std::is_base_of_v<Guarded, T>) {
        const Guarded* g = obj;
        if (g->going()) return true;
        if (g->pinnable()) return !g->guard().expired();
    }
    return !obj->weak_from_this().expired();
}

// The guard of a handler that must be able to run: an object that no shared owner holds yet
// (a clip inside its own constructor) would make a handler that never runs, so that is an error
// at the call rather than a silent no-op.
// An object whose last owner went while one of its callbacks runs is not an error: it makes a
// handler that never runs, as the object is destroyed when that callback returns.
template <class T>
std::weak_ptr<const void> liveGuardOf(T* obj) {
    auto g = guardOf(obj);
    if (g.expired() && !goingOrHeld(obj))
        throw std::logic_error(
            "a handler's object is not held by a shared owner yet (a clip cannot register handlers, "
            "timers or tweens in its constructor; do it in its frame-1 script)");
    return g;
}

// cb(this, &Clip::method) or cb(this, [this]{ ... }): a callback that runs only while `obj` lives.
template <class T, class R, class C>
Callback cb(T* obj, R (C::*method)()) {
    return Callback(liveGuardOf(obj), pinOf(obj), [obj, method] { (obj->*method)(); });
}
template <class T, class F, class = std::enable_if_t<std::is_invocable_v<F>>>
Callback cb(T* obj, F&& f) {
    return Callback(liveGuardOf(obj), pinOf(obj), std::forward<F>(f));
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
