#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; outlives the object while handles remain.
// Main thread only (counts are not atomic).
struct Liveness {
    Object* object = nullptr;
    uint32_t refs = 1;      // the object's own share plus one per handle
    bool destroyed = false; // set from the Destroy call on: the object counts as absent
};
inline void Retain(Liveness* l) {
    if (l) ++l->refs;
}
inline void Release(Liveness* l) {
    if (l && --l->refs == 0) delete l;
}
} // namespace detail

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return id_; }

    // True from the Destroy call on, even before the object is freed at the end of the frame.
    bool IsDestroyed() const { return liveness_->destroyed; }
    detail::Liveness* liveness() const { return liveness_; }

private:
    friend class World;
    std::string name_;
    uint64_t id_;
    detail::Liveness* liveness_;
};

// True when the object exists and has not been destroyed.
inline bool IsAlive(const Object* o) { return o && !o->IsDestroyed(); }

// A handle that reads as empty once its object is destroyed. Keep one for anything held across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.get()); }
    Ref(const Ref& o) : live_(o.live_), ptr_(o.ptr_) { detail::Retain(live_); }
    Ref(Ref&& o) noexcept : live_(o.live_), ptr_(o.ptr_) {
        o.live_ = nullptr;
        o.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            detail::Retain(o.live_);
            detail::Release(live_);
            live_ = o.live_;
            ptr_ = o.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::Release(live_);
            live_ = o.live_;
            ptr_ = o.ptr_;
            o.live_ = nullptr;
            o.ptr_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    ~Ref() { detail::Release(live_); }

    T* get() const { return live_ && !live_->destroyed ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void Reset(T* p) {
        detail::Liveness* l = p ? static_cast<const Object*>(p)->liveness() : nullptr;
        detail::Retain(l);
        detail::Release(live_);
        live_ = l;
        ptr_ = p;
    }
    detail::Liveness* live_ = nullptr;
    T* ptr_ = nullptr;
};

} // namespace engine
