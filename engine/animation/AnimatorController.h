#pragma once
// An animator's state machine as data: parameters, layers, states with their clips, transitions.
// Authored as an asset; shared read-only by every Animator that plays it.
#include "engine/animation/AnimationClip.h"
#include "engine/content/Reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType : uint8_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false; // also the initial state of a trigger

    STRIKE_RECORD(AnimatorControllerParameter) {
        r.Field("name", &AnimatorControllerParameter::name);
        r.Field("type", &AnimatorControllerParameter::type);
        r.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
        r.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
        r.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
    }
};

// If / IfNot: a bool is set / clear, or a trigger is set (If only; taking the transition consumes it).
// Greater / Less: an int or float against the threshold. Equals / NotEqual: an int against it.
enum class AnimatorConditionMode : uint8_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    STRIKE_RECORD(AnimatorCondition) {
        r.Field("mode", &AnimatorCondition::mode);
        r.Field("parameter", &AnimatorCondition::parameter);
        r.Field("threshold", &AnimatorCondition::threshold);
    }
};

// A way out of a state to another state of the same layer, blended over `duration` seconds.
// Without exit time it is taken as soon as all its conditions hold. With exit time it is taken when
// the state's normalized time reaches `exitTime` (on every lap of a looping clip; any time after it
// for a clip that does not loop) and its conditions, if any, hold then. The first that applies, in
// authored order, wins.
struct AnimatorStateTransition {
    std::string destinationState;
    bool hasExitTime = false;
    float exitTime = 1; // normalized time of the source state
    float duration = 0; // seconds
    float offset = 0;   // normalized time the destination starts at
    std::vector<AnimatorCondition> conditions;

    STRIKE_RECORD(AnimatorStateTransition) {
        r.Field("destinationState", &AnimatorStateTransition::destinationState);
        r.Field("hasExitTime", &AnimatorStateTransition::hasExitTime);
        r.Field("exitTime", &AnimatorStateTransition::exitTime);
        r.Field("duration", &AnimatorStateTransition::duration);
        r.Field("offset", &AnimatorStateTransition::offset);
        r.Field("conditions", &AnimatorStateTransition::conditions);
    }
};

struct AnimatorState {
    std::string name;
    AnimationClipData clip;                // the state's own clip
    const AnimationClip* motion = nullptr; // a shared clip asset; replaces `clip` when set
    float speed = 1;                       // play-rate multiplier
    std::string speedParameter;            // optional float parameter multiplying `speed`
    std::vector<AnimatorStateTransition> transitions;

    const AnimationClipData& Clip() const { return motion ? *motion : clip; }

    STRIKE_RECORD(AnimatorState) {
        r.Field("name", &AnimatorState::name);
        r.Field("clip", &AnimatorState::clip);
        r.Field("motion", &AnimatorState::motion);
        r.Field("speed", &AnimatorState::speed);
        r.Field("speedParameter", &AnimatorState::speedParameter);
        r.Field("transitions", &AnimatorState::transitions);
    }
};

// A layer plays one state at a time (two while blending). Later layers override earlier ones by
// their weight; the first layer always has full weight.
struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;

    STRIKE_RECORD(AnimatorControllerLayer) {
        r.Field("name", &AnimatorControllerLayer::name);
        r.Field("defaultWeight", &AnimatorControllerLayer::defaultWeight);
        r.Field("defaultState", &AnimatorControllerLayer::defaultState);
        r.Field("states", &AnimatorControllerLayer::states);
    }
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // After loading (or building in code): checks names and references and orders clip events.
    // False with a message naming the layer, state or parameter at fault.
    bool OnLoaded(std::string& error) override;

    int FindParameter(std::string_view name) const; // -1 when absent
    int FindLayer(std::string_view name) const;     // -1 when absent

    STRIKE_REFLECT(AnimatorController, Asset) {
        r.Field("parameters", &AnimatorController::parameters);
        r.Field("layers", &AnimatorController::layers);
    }
};

} // namespace engine

STRIKE_ENUM(engine::AnimatorControllerParameterType, {"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9});
STRIKE_ENUM(engine::AnimatorConditionMode, {"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6},
            {"NotEqual", 7});
