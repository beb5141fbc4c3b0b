#pragma once
#include "engine/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// Multicast event. Listeners run in the order added; a raise works on the list as it was when the
// raise began; a listener whose owning object is destroyed is skipped silently. Removing matches the
// same target and the same method. Subscribing copies the list; raising allocates nothing.
// Main thread only.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Drop(list_); }

    // A member function of a target; the target is skipped once destroyed when it is an engine object.
    template <class C, class R>
    void Add(C* target, R (C::*method)(Args...)) {
        Listener l;
        l.target = target;
        l.owner = OwnerOf(target);
        l.SetKey(method);
        l.fn = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        Append(std::move(l));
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
        RemoveWhere([&](const Listener& l) { return l.target == target && l.SameKey(probe); }, true);
    }
    // Removes every listener of this target.
    void RemoveAll(const void* target) {
        RemoveWhere([&](const Listener& l) { return l.target == target; }, false);
    }
    void Clear() {
        Drop(list_);
        list_ = nullptr;
    }

    void Invoke(Args... args) const {
        List* list = list_;
        if (!list) return;
        ++list->refs;  // keep this snapshot alive even if listeners subscribe or leave
        struct Guard {
            List* l;
            ~Guard() { Drop(l); }
        } guard{list};
        for (const Listener& l : list->items) {
            if (l.owner && l.owner->destroyed) continue;
            l.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Listeners whose owners are still alive.
    size_t listenerCount() const {
        size_t n = 0;
        if (list_)
            for (const Listener& l : list_->items)
                if (!l.owner || !l.owner->destroyed) ++n;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

private:
    struct Listener {
        const void* target = nullptr;
        detail::Liveness* owner = nullptr;  // retained while in a list
        unsigned char key[sizeof(void (Listener::*)()) * 2] = {};
        size_t keySize = 0;
        Function fn;

        Listener() = default;
        Listener(const Listener& o) : target(o.target), owner(o.owner), keySize(o.keySize), fn(o.fn) {
            std::memcpy(key, o.key, sizeof key);
            detail::Retain(owner);
        }
        Listener(Listener&& o) noexcept : target(o.target), owner(o.owner), keySize(o.keySize), fn(std::move(o.fn)) {
            std::memcpy(key, o.key, sizeof key);
            o.owner = nullptr;
        }
        Listener& operator=(const Listener&) = delete;
        ~Listener() { detail::Release(owner); }

        template <class M>
        void SetKey(M method) {
            static_assert(sizeof(M) <= sizeof key);
            std::memcpy(key, &method, sizeof(M));
            keySize = sizeof(M);
        }
        bool SameKey(const Listener& o) const {
            return keySize != 0 && keySize == o.keySize && std::memcmp(key, o.key, keySize) == 0;
        }
    };
    struct List {
        uint32_t refs = 1;
        std::vector<Listener> items;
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
    static void Drop(List* l) {
        if (l && --l->refs == 0) delete l;
    }

    // Copy-on-write: the running raise keeps the old list. Listeners of destroyed owners are pruned here.
    void Append(Listener&& l) {
        List* next = new List;
        if (list_) {
            next->items.reserve(list_->items.size() + 1);
            for (const Listener& old : list_->items)
                if (!old.owner || !old.owner->destroyed) next->items.push_back(old);
        }
        next->items.push_back(std::move(l));
        Drop(list_);
        list_ = next;
    }
    template <class Pred>
    void RemoveWhere(Pred pred, bool onlyLast) {
        if (!list_) return;
        auto& items = list_->items;
        size_t skipIndex = items.size();
        if (onlyLast) {
            for (size_t i = items.size(); i-- > 0;)
                if (pred(items[i])) {
                    skipIndex = i;
                    break;
                }
            if (skipIndex == items.size()) return;
        }
        List* next = new List;
        for (size_t i = 0; i < items.size(); ++i) {
            if (onlyLast ? i == skipIndex : pred(items[i])) continue;
            if (items[i].owner && items[i].owner->destroyed) continue;
            next->items.push_back(items[i]);
        }
        Drop(list_);
        list_ = next;
    }

    List* list_ = nullptr;
};

} // namespace engine
