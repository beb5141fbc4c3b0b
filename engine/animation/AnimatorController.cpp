/*
 * Checks a loaded animator controller and finds its parameters and layers by name. OnLoaded goes
 * through the parameters first and then each layer with its states, transitions and conditions,
 * since those refer to parameters by name. It stops at the first fault, returns false and leaves a
 * message naming the place; on success error is left untouched. The lookups are linear and return
 * the first match or -1, which also serves to detect duplicates.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Bools accept both set and not set, triggers only set. Floats take Greater and Less but neither
// of the equality modes, while ints take all four comparisons.
bool ModeFits(Mode mode, Type type) {
    switch (type) {
    case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
    case Type::Trigger: return mode == Mode::If;
    case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
    case Type::Int:
        return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
    }
    return false;
}

bool Finite(float v) { return std::isfinite(v); }

int FindState(const AnimatorControllerLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Faults are found in order, so Prepare may already have run on the clips of earlier states when a
// later one makes the load fail.
bool AnimatorController::OnLoaded(std::string& error) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorControllerParameter& p = parameters[i];
        if (p.name.empty()) {
            error = "parameter " + std::to_string(i) + " has no name";
            return false;
        }
        // The search returns the first parameter of that name, so a repeat shows up as a smaller
        // index: for names a, b, a, i = 2 gets 0. Layers and states are checked the same way.
        if (FindParameter(p.name) != static_cast<int>(i)) {
            error = "parameter '" + p.name + "' is declared twice";
            return false;
        }
        if (!Finite(p.defaultFloat)) {
            error = "parameter '" + p.name + "' has a default that is not a number";
            return false;
        }
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorControllerLayer& layer = layers[li];
        const std::string where = "layer '" + layer.name + "'";
        if (layer.name.empty()) {
            error = "layer " + std::to_string(li) + " has no name";
            return false;
        }
        if (FindLayer(layer.name) != static_cast<int>(li)) {
            error = where + " is declared twice";
            return false;
        }
        // NaN passes both range comparisons because each is false for it, so the Finite test is
        // what keeps it out.
        if (!Finite(layer.defaultWeight) || layer.defaultWeight < 0 || layer.defaultWeight > 1) {
            error = where + ": defaultWeight must lie in 0..1";
            return false;
        }
        // An empty name is allowed; Animator then starts the layer in its first state.
        if (!layer.defaultState.empty() && FindState(layer, layer.defaultState) < 0) {
            error = where + ": default state '" + layer.defaultState + "' is not a state of the layer";
            return false;
        }
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& state = layer.states[si];
            const std::string at = where + ", state '" + state.name + "'";
            if (state.name.empty()) {
                error = where + ": state " + std::to_string(si) + " has no name";
                return false;
            }
            if (FindState(layer, state.name) != static_cast<int>(si)) {
                error = at + " is declared twice";
                return false;
            }
            if (!Finite(state.speed) || state.speed < 0) {
                error = at + ": speed must be zero or more";
                return false;
            }
            if (!state.speedParameter.empty()) {
                const int p = FindParameter(state.speedParameter);
                // Animator multiplies the state's speed by this parameter's float value, so no
                // other type is accepted.
                if (p < 0 || parameters[static_cast<size_t>(p)].type != Type::Float) {
                    error = at + ": speedParameter '" + state.speedParameter + "' is not a float parameter";
                    return false;
                }
            }
            std::string clipError;
            // The embedded clip is prepared only when the state has no motion set. Its message
            // does not know the place, so layer and state are put in front.
            if (!state.motion && !state.clip.Prepare(clipError)) {
                error = at + ": " + clipError;
                return false;
            }
            for (const AnimatorStateTransition& t : state.transitions) {
                const std::string tr = at + ", transition to '" + t.destinationState + "'";
                // Destinations are looked up within the same layer, the rule Animator follows when
                // it binds.
                if (FindState(layer, t.destinationState) < 0) {
                    error = tr + ": no such state in the layer";
                    return false;
                }
                if (!Finite(t.exitTime) || t.exitTime < 0 || !Finite(t.duration) || t.duration < 0 ||
                    !Finite(t.offset) || t.offset < 0) {
                    error = tr + ": exitTime, duration and offset must be zero or more";
                    return false;
                }
                // Such a transition would be taken as soon as its state was entered.
                if (!t.hasExitTime && t.conditions.empty()) {
                    error = tr + ": needs an exit time or at least one condition";
                    return false;
                }
                for (const AnimatorCondition& c : t.conditions) {
                    const int p = FindParameter(c.parameter);
                    // The index has to be valid before ModeFits can look at the parameter's type.
                    if (p < 0) {
                        error = tr + ": condition on unknown parameter '" + c.parameter + "'";
                        return false;
                    }
                    if (!ModeFits(c.mode, parameters[static_cast<size_t>(p)].type)) {
                        error = tr + ": condition mode does not fit the type of parameter '" + c.parameter + "'";
                        return false;
                    }
                    // Against NaN, Greater, Less and Equals are false and NotEqual is true for
                    // every value, so the condition would never change.
                    if (!Finite(c.threshold)) {
                        error = tr + ": condition threshold is not a number";
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace engine
