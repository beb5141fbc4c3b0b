#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Which per-frame phases a component takes part in; found from the hooks its class overrides.
enum class Phase : uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

// Something attached to a game object. The World calls its hooks:
//  Awake       once, when its object is first active (after the whole load or instantiation is built).
//  OnEnable    each time it becomes enabled while its object is active in the hierarchy.
//  Start       once, before its first Update, after every Awake of the same load.
//  FixedUpdate every physics step; Update every frame; LateUpdate after every frame's updates.
//  OnDisable   when it is disabled, its object is deactivated, or it is destroyed while enabled.
//  OnDestroy   at the end of the frame in which it (or its object) was destroyed, if it was awake.
// Components subscribe only to the phases whose hooks they override.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // Behaviours can be switched off; a disabled component gets no updates but keeps its routines.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed routines: started at once, run until their first wait; they end when the object is
    // deactivated or destroyed (not when only this component is disabled).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Lifecycle hooks (see above). Public so engine modules can deliver their own callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics contacts, delivered by the physics module to every component of the object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Phases found for class T (hooks declared below Component count as overridden).
    template <class T>
    static constexpr uint8_t PhasesOf();

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // OnEnable delivered, OnDisable owed
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t phases_ = 0;
    int32_t slot_[3] = {-1, -1, -1}; // index in the World's fixed/update/late lists
};

template <class T>
constexpr uint8_t Component::PhasesOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= uint8_t(Phase::FixedUpdate);
    } else {
        mask |= uint8_t(Phase::FixedUpdate);
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= uint8_t(Phase::Update);
    } else {
        mask |= uint8_t(Phase::Update);
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= uint8_t(Phase::LateUpdate);
    } else {
        mask |= uint8_t(Phase::LateUpdate);
    }
    return mask;
}

} // namespace engine
