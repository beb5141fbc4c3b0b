#pragma once
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/math/Mathf.h"

#include <memory>
#include <string_view>

namespace engine {

// What a layer plays, as the Animator reports it.
struct AnimatorStateInfo {
    std::string_view name;    // empty when nothing plays
    float normalizedTime = 0; // laps included: 1.5 is halfway through the second lap
    float length = 0;         // seconds of the clip
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Plays an animator controller on its object: per layer one state (two while blending), driven by
// the parameters, advanced every frame in Update by game time times `speed`. Clip events call the
// named method on the components of this object (methods registered per component type with
// STRIKE_REFLECT), exactly once each time playback crosses them; nothing advances or fires while
// `speed` or the time scale is 0. Unknown names are logged once and ignored.
//
// `runtimeAnimatorController` may be replaced at any time (the held weapon brings its own): the new
// controller starts in its default states and keeps the values of parameters whose name and type
// match. When the component is disabled or its object deactivated, states and parameters go back
// to their defaults unless keepAnimatorStateOnDisable is set.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    const AnimatorController* runtimeAnimatorController = nullptr;
    float speed = 1; // negative counts as 0
    bool keepAnimatorStateOnDisable = false;

    // Plays the state from normalizedTime (0: from the start). With the default, a state that is
    // already playing carries on and any other starts from the beginning. Layer -1 is the first
    // layer that has the state. Cancels a blend in progress on that layer.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -Mathf::Infinity);
    // Blends from what the layer plays now into the state over `fixedTransitionDuration` seconds;
    // the state starts at fixedTimeOffset seconds. Cross-fading into the playing state restarts it.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const; // -1 when absent
    std::string_view GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight); // clamped to 0..1; the first layer stays at 1

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Sets at once and stops any damped motion of the parameter.
    void SetFloat(std::string_view name, float value);
    // Moves toward value by critically damped smoothing over dampTime, for a frame of deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being blended in; empty name when the layer is not blending.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::string_view GetCurrentStateName(int layer) const { return GetCurrentAnimatorStateInfo(layer).name; }
    bool IsInState(int layer, std::string_view stateName) const {
        return GetCurrentAnimatorStateInfo(layer).IsName(stateName);
    }

    // Advances by deltaTime seconds (already scaled) as a frame does: transitions, events, curves.
    void Evaluate(float deltaTime);
    // Looks up the objects the clips' curves drive again (children added or renamed since).
    void Rebind();

    void Update() override;
    void OnDisable() override;

    STRIKE_REFLECT(Animator, Component) {
        r.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
        r.Field("speed", &Animator::speed);
        r.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
        r.Method("Rebind", &Animator::Rebind);
    }

private:
    struct Runtime;
    // Binds runtimeAnimatorController when it changed since the last call.
    Runtime* Bound() const;

    std::unique_ptr<Runtime> rt_;
};

} // namespace engine
