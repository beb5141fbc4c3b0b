#pragma once
#include "engine/core/Object.h"
#include "game/core/RunReset.h"

namespace game {

// "The first live T": the first component that claims the slot holds it; a destroyed holder counts
// as absent, so the next claim (a newly loaded scene's component) takes over. Emptied by
// ResetForNewRun. Keep one as a static member: `static inline InstanceSlot<Pause> instance_;`.
template <class T>
class InstanceSlot {
public:
    InstanceSlot() { RunReset::Add(&Clear, this); }
    ~InstanceSlot() { RunReset::Remove(&Clear, this); }
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    T* get() const { return ref_.get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when candidate now holds the slot (it was empty, or candidate already held it).
    bool Claim(T* candidate) {
        if (T* held = ref_.get()) return held == candidate;
        ref_ = candidate;
        return candidate != nullptr;
    }

private:
    static void Clear(void* self) { static_cast<InstanceSlot*>(self)->ref_ = nullptr; }
    engine::Ref<T> ref_;
};

} // namespace game
