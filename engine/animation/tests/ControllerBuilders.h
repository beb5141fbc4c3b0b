/*
 * Builds animator controllers from nested records: events, curves and transitions go into states,
 * and states into layers, which the test puts in a controller. The builders fill and return plain
 * records without checking them, so they serve broken controllers as well as sound ones. Checking
 * happens when a controller is handed to OnLoaded, which Prepared does.
 */
#pragma once
// Short hands for building controllers in tests through the same records content fills.
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

inline AnimationEvent Ev(float time, std::string functionName, int32_t intParameter = 0) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.intParameter = intParameter;
    return e;
}

// One number seeds all three defaults: 1 gives 1.0, 1 and true, while 0.5 gives 0.5, 0 and true
// because the integer cast truncates.
inline AnimatorControllerParameter Param(std::string name, AnimatorControllerParameterType type, float def = 0) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    p.defaultFloat = def;
    p.defaultInt = static_cast<int32_t>(def);
    p.defaultBool = def != 0;
    return p;
}

inline AnimatorCondition Cond(AnimatorConditionMode mode, std::string parameter, float threshold = 0) {
    AnimatorCondition c;
    c.mode = mode;
    c.parameter = std::move(parameter);
    c.threshold = threshold;
    return c;
}

// Taken at the end of the clip (or at exitTime), blended over duration seconds.
inline AnimatorStateTransition ExitTo(std::string dest, float duration = 0, float exitTime = 1,
                                      std::vector<AnimatorCondition> conditions = {}) {
    AnimatorStateTransition t;
    t.destinationState = std::move(dest);
    t.hasExitTime = true;
    // Counted in clip lengths, not seconds, so 1 is the end of a clip of any length.
    t.exitTime = exitTime;
    t.duration = duration;
    t.conditions = std::move(conditions);
    return t;
}

// Taken as soon as every condition holds.
inline AnimatorStateTransition When(std::string dest, std::vector<AnimatorCondition> conditions, float duration = 0) {
    AnimatorStateTransition t;
    t.destinationState = std::move(dest);
    // No exit time is set here, so conditions must not be empty: validation refuses a transition
    // with neither.
    t.duration = duration;
    t.conditions = std::move(conditions);
    return t;
}

inline AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {},
                           std::vector<AnimatorStateTransition> transitions = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    s.transitions = std::move(transitions);
    return s;
}

inline AnimatorControllerLayer Layer(std::string name, std::vector<AnimatorState> states, float weight = 1) {
    AnimatorControllerLayer l;
    l.name = std::move(name);
    l.defaultWeight = weight;
    l.states = std::move(states);
    return l;
}

// An axis left as nullopt gets no curve; pass nullopt for x to animate y alone.
inline TransformCurve Curve(std::string path, TransformProperty property, std::optional<AnimationCurve> x,
                            std::optional<AnimationCurve> y = std::nullopt,
                            std::optional<AnimationCurve> z = std::nullopt) {
    TransformCurve c;
    c.path = std::move(path);
    c.property = property;
    c.x = std::move(x);
    c.y = std::move(y);
    c.z = std::move(z);
    return c;
}

// Validates as loading does; the test fails on a bad controller.
inline AnimatorController& Prepared(AnimatorController& c) {
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(c.OnLoaded(error)) << error;
    return c;
}

} // namespace engine::testing
