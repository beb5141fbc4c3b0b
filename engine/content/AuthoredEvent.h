#pragma once
#include "engine/content/Reflect.h"

namespace engine {

namespace content {
// One call wired in content: a method of a target object with a constant argument.
struct AuthoredCall {
    Ref<Object> target;
    const TypeInfo* declaringType = nullptr; // casts the target for the method
    const MethodInfo* method = nullptr;
    CallArgument argument;
};

// The authored half of an event: calls run in order; a destroyed target is skipped.
class AuthoredCalls {
public:
    std::vector<AuthoredCall> calls;
    void InvokeCalls() const;
};
} // namespace content

// An event field of a component: listeners added in code run first, then the calls wired in content.
template <class... Args>
class AuthoredEvent : public content::AuthoredCalls {
public:
    template <class C, class R>
    void AddListener(C* target, R (C::*method)(Args...)) {
        listeners_.Add(target, method);
    }
    template <class F>
    void AddListener(const Object* owner, F&& fn) {
        listeners_.Add(owner, std::forward<F>(fn));
    }
    template <class F>
    requires std::is_invocable_v<F, Args...>
    void AddListener(F&& fn) { listeners_.Add(std::forward<F>(fn)); }
    template <class C, class R>
    void RemoveListener(C* target, R (C::*method)(Args...)) {
        listeners_.Remove(target, method);
    }
    void RemoveListeners(const void* target) { listeners_.RemoveAll(target); }
    // Removes the listeners added in code; the authored calls stay, as they are content.
    void RemoveAllListeners() { listeners_.Clear(); }

    void Invoke(Args... args) const {
        listeners_.Invoke(args...);
        InvokeCalls();
    }

private:
    Event<Args...> listeners_;
};

namespace content {
template <class... A>
struct ValueTraits<AuthoredEvent<A...>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Event, "event");
        d.calls = [](void* e) -> AuthoredCalls* { return static_cast<AuthoredEvent<A...>*>(e); };
        return d;
    }
};
} // namespace content

} // namespace engine
