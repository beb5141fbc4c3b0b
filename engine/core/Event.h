#pragma once
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The liveness of a listener's owner that is not an engine object: listeners added with it are
// skipped from its destruction on, even by a raise that is already running. Main thread only.
class Lifetime {
public:
    Lifetime() : live_(new detail::Liveness) {}
    ~Lifetime() {
        live_->destroyed = true;
        detail::Release(live_);
    }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    detail::Liveness* liveness() const { return live_; }

private:
    detail::Liveness* live_;
};

namespace detail {
struct AnyClass;
}

// Multicast event. Listeners run in the order added; a raise works on the list as it was when the
// raise began (a listener added during it first runs in the next raise, one removed during it still
// runs in it); a listener whose owner is destroyed is skipped silently, from that moment on. Removing
// matches the same target and the same method. Raises may nest; a listener may destroy the event.
// Once the list has its capacity, subscribing to a method, leaving and raising allocate nothing
// (a function listener allocates only when its captures outgrow std::function's inline buffer).
// Main thread only.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (!raising_) return;
        // Listeners are still running: their entries go with the outermost raise.
        Frame* outermost = raising_;
        for (Frame* f = raising_; f; f = f->outer) {
            f->event = nullptr;
            outermost = f;
        }
        outermost->kept = std::move(items_);
        outermost->keptRetired = std::move(retired_);
    }

    // A member function of a target; the target is skipped once destroyed when it is an engine object.
    template <class C, class R>
    void Add(C* target, R (C::*method)(Args...)) {
        AddMethod(OwnerOf(target), target, method);
    }
    // A member function of a target that is not an engine object, skipped once owner is destroyed.
    template <class C, class R>
    void Add(const Lifetime& owner, C* target, R (C::*method)(Args...)) {
        detail::Liveness* l = owner.liveness();
        detail::Retain(l);
        AddMethod(l, target, method);
    }
    // A function owned by an object (skipped once it is destroyed; removed with RemoveAll(owner)).
    template <class F>
    void Add(const Object* owner, F&& fn) {
        Listener l;
        l.target = owner;
        l.owner = owner ? owner->liveness() : nullptr;
        detail::Retain(l.owner);
        l.fn = Function(std::forward<F>(fn));
        Append(std::move(l));
    }
    // A free-standing function; lives as long as the event.
    template <class F>
    requires std::is_invocable_v<F, Args...>
    void Add(F&& fn) {
        Listener l;
        l.fn = Function(std::forward<F>(fn));
        Append(std::move(l));
    }

    // Removes the last-added listener with this target and method (as a delegate removal does).
    template <class C, class R>
    void Remove(C* target, R (C::*method)(Args...)) {
        Listener probe;
        probe.SetKey(method);
        const void* t = target;
        for (size_t i = items_.size(); i-- > 0;) {
            const Listener& l = items_[i];
            if (l.removedAt == 0 && l.target == t && l.SameKey(probe)) {
                Drop(i);
                return;
            }
        }
    }
    // Removes every listener of this target.
    void RemoveAll(const void* target) {
        if (!raising_) {
            std::erase_if(items_, [&](const Listener& l) { return l.target == target || l.Dead(); });
            return;
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].removedAt == 0 && items_[i].target == target) Drop(i);
    }
    void Clear() {
        if (!raising_) {
            items_.clear();
            return;
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].removedAt == 0) Drop(i);
    }

    void Invoke(Args... args) const {
        if (items_.empty()) return;
        Frame frame(*this);
        for (size_t i = 0; i < frame.end; ++i) {
            if (!frame.event) return; // a listener destroyed the event
            const Listener& l = items_[i];
            if ((l.removedAt != 0 && l.removedAt <= frame.begin) || l.Dead()) continue;
            l.Call(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Listeners whose owners are still alive.
    size_t listenerCount() const {
        size_t n = 0;
        for (const Listener& l : items_)
            if (l.removedAt == 0 && !l.Dead()) ++n;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

private:
    static constexpr size_t kKeySize = 2 * sizeof(void(detail::AnyClass::*)());

    struct Listener {
        using Thunk = void (*)(const Listener&, Args&...);

        const void* target = nullptr;
        detail::Liveness* owner = nullptr; // retained while listed
        Thunk thunk = nullptr;             // calls the method in key on target; null: calls fn
        uint32_t removedAt = 0;            // when removed during a raise: the raise clock at removal
        uint8_t keySize = 0;
        unsigned char key[kKeySize] = {};
        Function fn;

        Listener() = default;
        Listener(const Listener& o)
            : target(o.target), owner(o.owner), thunk(o.thunk), removedAt(o.removedAt), keySize(o.keySize), fn(o.fn) {
            std::memcpy(key, o.key, sizeof key);
            detail::Retain(owner);
        }
        Listener(Listener&& o) noexcept
            : target(o.target),
              owner(std::exchange(o.owner, nullptr)),
              thunk(o.thunk),
              removedAt(o.removedAt),
              keySize(o.keySize),
              fn(std::move(o.fn)) {
            std::memcpy(key, o.key, sizeof key);
        }
        Listener& operator=(Listener&& o) noexcept {
            if (this != &o) {
                detail::Release(owner);
                target = o.target;
                owner = std::exchange(o.owner, nullptr);
                thunk = o.thunk;
                removedAt = o.removedAt;
                keySize = o.keySize;
                std::memcpy(key, o.key, sizeof key);
                fn = std::move(o.fn);
            }
            return *this;
        }
        Listener& operator=(const Listener&) = delete;
        ~Listener() { detail::Release(owner); }

        template <class M>
        void SetKey(M method) {
            static_assert(sizeof(M) <= kKeySize);
            std::memcpy(key, &method, sizeof(M));
            keySize = static_cast<uint8_t>(sizeof(M));
        }
        bool SameKey(const Listener& o) const {
            return keySize != 0 && keySize == o.keySize && std::memcmp(key, o.key, keySize) == 0;
        }
        bool Dead() const { return owner && owner->destroyed; }
        void Call(Args&... args) const {
            if (thunk) thunk(*this, args...);
            else fn(args...);
        }
    };

    template <class C, class M>
    static void CallMethod(const Listener& l, Args&... args) {
        M method;
        std::memcpy(&method, l.key, sizeof(M));
        (static_cast<C*>(const_cast<void*>(l.target))->*method)(args...);
    }

    // One raise in progress, on the raiser's stack; nested raises link to the one they interrupt.
    struct Frame {
        const Event* event; // null once a listener destroyed the event
        Frame* outer;
        uint32_t begin; // raise clock when the raise began
        size_t end;     // listeners added later sit at or after this index
        std::vector<Listener> kept;
        std::vector<std::vector<Listener>> keptRetired;

        explicit Frame(const Event& e) : event(&e), outer(e.raising_), begin(e.clock_), end(e.items_.size()) {
            e.raising_ = this;
        }
        ~Frame() {
            if (!event) return;
            event->raising_ = outer;
            if (!outer) event->Settle();
        }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
    };

    template <class C>
    static detail::Liveness* OwnerOf(C* target) {
        if constexpr (std::is_base_of_v<Object, C>) {
            detail::Liveness* l = target ? static_cast<const Object*>(target)->liveness() : nullptr;
            detail::Retain(l);
            return l;
        } else {
            return nullptr;
        }
    }

    template <class C, class M>
    void AddMethod(detail::Liveness* retainedOwner, C* target, M method) {
        Listener l;
        l.target = target;
        l.owner = retainedOwner;
        l.SetKey(method);
        l.thunk = &CallMethod<C, M>;
        Append(std::move(l));
    }

    void Append(Listener&& l) {
        if (!raising_) std::erase_if(items_, [](const Listener& old) { return old.Dead(); });
        else if (items_.size() == items_.capacity()) Outgrow();
        items_.push_back(std::move(l));
    }
    // Growing during a raise: a running listener may live in the current buffer, so the entries are
    // copied and the old buffer stays until the outermost raise ends.
    void Outgrow() {
        std::vector<Listener> grown;
        grown.reserve(std::max<size_t>(8, items_.capacity() * 2));
        for (const Listener& l : items_) grown.push_back(l);
        retired_.push_back(std::move(items_));
        items_ = std::move(grown);
    }
    // Indices stay put while a raise runs: removal then only marks the entry.
    void Drop(size_t i) {
        if (raising_) {
            items_[i].removedAt = ++clock_;
            dirty_ = true;
        } else {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The outermost raise has ended.
    void Settle() const {
        retired_.clear();
        if (dirty_) std::erase_if(items_, [](const Listener& l) { return l.removedAt != 0 || l.Dead(); });
        dirty_ = false;
        clock_ = 0;
    }

    mutable std::vector<Listener> items_;
    mutable std::vector<std::vector<Listener>> retired_;
    mutable Frame* raising_ = nullptr; // innermost raise in progress
    mutable uint32_t clock_ = 0;       // counts removals during the current outermost raise
    mutable bool dirty_ = false;
};

} // namespace engine
