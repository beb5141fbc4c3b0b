/*
 * Plays animator controllers. Bound turns the assigned controller into a Runtime of flat vectors
 * linked by index, and does so again when the pointer changes; public calls other than OnDisable
 * go through it before touching layers or parameters. Evaluate then works in a fixed order:
 * Advance moves every layer through its transitions and collects clip events, Pose samples the
 * playing states and applies the result, and the collected events are sent last. Parameters are
 * shared by all layers, while each layer has its own playback and blend. Play and
 * CrossFadeInFixedTime write that playback directly and mark the pose dirty.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEventSender.h"
#include "engine/animation/TransformPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;
// Transitions taken within one frame on one layer; a ring of instant transitions stops here.
constexpr int kMaxStepsPerFrame = 16;
} // namespace

// The controller resolved for this animator: indices instead of names, plus the live values.
struct Animator::Runtime {
    // The live values sit next to their defaults, and type decides which of them counts. A trigger
    // shares b with bools; velocity is what SmoothDamp carries from one damped SetFloat call to
    // the next.
    struct Param {
        std::string name;
        Type type = Type::Float;
        float f = 0, velocity = 0;
        int i = 0;
        bool b = false;
        float defaultFloat = 0; // copies: a reset must not need the controller any more
        int defaultInt = 0;
        bool defaultBool = false;
    };
    // In a stored condition param is a valid index, because Bind drops a transition whose
    // parameter it cannot find. Holds therefore indexes without a check.
    struct Condition {
        int param = -1;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    // exitTime and offset are fractions of a state's length, exitTime of the source and offset of
    // dest, while duration is in seconds. The conditions are a slice of the shared vector starting
    // at conditionBegin.
    struct Transition {
        int dest = -1; // index into states
        bool hasExitTime = false;
        double exitTime = 1, duration = 0, offset = 0;
        size_t conditionBegin = 0, conditionCount = 0;
    };
    // src points into the controller and clip at what the state's Clip() returned. Neither is
    // owned, so both must outlive their use here. length is kept above zero because FindExit,
    // ClipTime and Info divide by it.
    struct State {
        const AnimatorState* src = nullptr;
        const AnimationClipData* clip = nullptr;
        double length = 1;
        int speedParam = -1;
        size_t transitionBegin = 0, transitionCount = 0;
        size_t curveBegin = 0, curveCount = 0;
    };
    struct Playback {
        int state = -1;
        double time = 0;   // seconds since the state started, laps included
        bool fresh = true; // not advanced yet: events at its start time are still due
    };
    // While blending is set, next.state is valid and duration is above zero; Pose relies on both
    // when it samples next and divides elapsed by duration. While it is clear, next holds
    // leftovers and must not be read.
    struct Layer {
        const AnimatorControllerLayer* src = nullptr;
        size_t stateBegin = 0, stateCount = 0;
        int defaultState = -1;
        float weight = 1, defaultWeight = 1;
        Playback current, next;
        bool blending = false;
        double elapsed = 0, duration = 0;
    };

    const AnimatorController* controller = nullptr;
    std::vector<Param> params;
    std::vector<Condition> conditions;
    std::vector<Transition> transitions;
    std::vector<State> states;
    // Curve slots of all states, one run per state beginning at curveBegin; Pose hands that run to
    // Sample together with the clip.
    std::vector<int> curveSlots;
    std::vector<Layer> layers;
    TransformPose pose;
    AnimationEventSender events;
    // Makes Evaluate write the pose once even when no time passes, for example after Play with
    // speed 0.
    bool poseDirty = true;
    // Each fault once: what went wrong (a literal) and the name it went wrong for.
    std::vector<std::pair<const char*, std::string>> reported;

    void Bind(const AnimatorController* c, Animator& owner);
    void ResetToDefaults();
    void Report(const Animator& owner, std::string_view name, const char* what);

    int FindParam(std::string_view name) const {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int FindState(const Layer& layer, std::string_view name) const {
        for (size_t s = layer.stateBegin; s < layer.stateBegin + layer.stateCount; ++s)
            if (states[s].src->name == name) return static_cast<int>(s);
        return -1;
    }

    // Clip seconds per second of animator time: speed 1.5 with a speed parameter at 2 gives 3. The
    // last test turns negative and NaN products into 0, so playback does not run backwards.
    double Rate(const State& s) const {
        double r = std::isfinite(s.src->speed) ? s.src->speed : 0.0;
        if (s.speedParam >= 0) r *= params[static_cast<size_t>(s.speedParam)].f;
        return r > 0 ? r : 0;
    }
    // Maps the ever-growing playback time to a place in the clip. With length 2 and t 5, a looping
    // clip is sampled at 1 and any other holds its end at 2.
    static double ClipTime(const State& s, double t) {
        if (s.clip->loop) return std::fmod(t, s.length);
        return std::min(t, s.length);
    }
    bool Holds(const Transition& t) const;
    void ConsumeTriggers(const Transition& t);
    void Start(Layer& layer, const Transition& t);
    void AdvancePlayback(Playback& p, double seconds);
    int FindExit(const State& s, double t0, double t1, bool fresh, double& at) const;
    void Advance(Layer& layer, double seconds);
    void Pose();
};

// Compares what by address, so callers must pass string literals. Text built at run time could
// miss the match and be logged again every frame.
void Animator::Runtime::Report(const Animator& owner, std::string_view name, const char* what) {
    // Called every frame by a caller that keeps asking: the repeat is found without allocating.
    for (const auto& [w, n] : reported)
        if (w == what && n == name) return;
    Log::Error("Animator on " + owner.gameObject()->path() + ": " + what + " " + std::string(name));
    reported.emplace_back(what, name);
}

// Rebuilds every index in an order the lookups depend on: parameters first, because states and
// conditions search them, then the states of a layer, then its transitions. References that cannot
// be resolved are logged and dropped here, so the per-frame code can index without checks.
void Animator::Runtime::Bind(const AnimatorController* c, Animator& owner) {
    // Keeps the previous values for the match below. With a null controller they are dropped at
    // the early return, so a controller bound after that starts from its own defaults.
    std::vector<Param> old = std::move(params);
    params.clear();
    conditions.clear();
    transitions.clear();
    states.clear();
    curveSlots.clear();
    layers.clear();
    pose.Clear();
    poseDirty = true;
    controller = c;
    if (!c) return;

    const std::string origin = c->assetPath().empty() ? std::string("controller") : c->assetPath();
    for (const AnimatorControllerParameter& p : c->parameters) {
        Param v;
        v.name = p.name;
        v.type = p.type;
        v.f = v.defaultFloat = p.defaultFloat;
        v.i = v.defaultInt = p.defaultInt;
        v.b = v.defaultBool = p.defaultBool;
        // Name and type must both match. velocity is not carried over, so a damped parameter
        // starts from rest at its old value.
        for (const Param& o : old)
            if (o.name == p.name && o.type == p.type) {
                v.f = o.f;
                v.i = o.i;
                v.b = o.b;
                break;
            }
        params.push_back(std::move(v));
    }

    Transform& root = *owner.transform();
    layers.resize(c->layers.size());
    for (size_t li = 0; li < c->layers.size(); ++li) {
        const AnimatorControllerLayer& srcLayer = c->layers[li];
        Layer& layer = layers[li];
        layer.src = &srcLayer;
        // The first layer gets weight 1 whatever its defaultWeight says.
        layer.weight = layer.defaultWeight = li == 0 ? 1.0f : Mathf::Clamp01(srcLayer.defaultWeight);
        const size_t first = states.size();
        for (const AnimatorState& srcState : srcLayer.states) {
            State s;
            s.src = &srcState;
            s.clip = &srcState.Clip();
            // A zero, negative or non-finite length becomes 0.0001, which keeps the later
            // divisions defined.
            s.length = s.clip->length > 0 && std::isfinite(s.clip->length) ? s.clip->length : 1e-4;
            if (!srcState.speedParameter.empty()) {
                s.speedParam = FindParam(srcState.speedParameter);
                if (s.speedParam < 0 || params[static_cast<size_t>(s.speedParam)].type != Type::Float) {
                    Log::Error(origin + ": state " + srcState.name + ": speedParameter " + srcState.speedParameter +
                               " is not a float parameter");
                    s.speedParam = -1;
                }
            }
            // BindClip adds its slots at the end of curveSlots, so the growth in size is this
            // clip's share.
            s.curveBegin = curveSlots.size();
            pose.BindClip(root, *s.clip, curveSlots);
            s.curveCount = curveSlots.size() - s.curveBegin;
            states.push_back(s);
        }
        // Transitions once every state of the layer has an index.
        for (size_t si = first; si < states.size(); ++si) {
            State& s = states[si];
            s.transitionBegin = transitions.size();
            for (const AnimatorStateTransition& t : s.src->transitions) {
                Transition bound;
                // The search covers just the states from first onward, so a transition cannot
                // reach a state of the same name in another layer.
                for (size_t d = first; d < states.size(); ++d)
                    if (states[d].src->name == t.destinationState) bound.dest = static_cast<int>(d);
                bool ok = bound.dest >= 0;
                // Unchecked controllers (built in code) may carry nonsense; keep time sane.
                auto sane = [](float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; };
                bound.hasExitTime = t.hasExitTime;
                bound.exitTime = sane(t.exitTime, 1);
                bound.duration = sane(t.duration, 0);
                bound.offset = sane(t.offset, 0);
                bound.conditionBegin = conditions.size();
                for (const AnimatorCondition& cond : t.conditions) {
                    Condition bc;
                    bc.param = FindParam(cond.parameter);
                    bc.mode = cond.mode;
                    bc.threshold = cond.threshold;
                    if (bc.param < 0) ok = false;
                    conditions.push_back(bc);
                }
                bound.conditionCount = conditions.size() - bound.conditionBegin;
                // With neither exit time nor condition, Holds would be true at once and the state
                // would be left the moment it was entered.
                if (!ok || (!t.hasExitTime && t.conditions.empty())) {
                    Log::Error(origin + ": state " + s.src->name + ": transition to " + t.destinationState +
                               " is ignored (unknown state or parameter, or neither exit time nor condition)");
                    // Takes back the conditions just added for the dropped transition, so the
                    // slices of the kept ones stay back to back.
                    conditions.resize(bound.conditionBegin);
                    continue;
                }
                transitions.push_back(bound);
            }
            s.transitionCount = transitions.size() - s.transitionBegin;
        }
        layer.stateBegin = first;
        layer.stateCount = states.size() - first;
        // The first state is the fallback when no default is named or the name is unknown. -1
        // marks a layer without states, which Advance and Pose skip.
        layer.defaultState = states.size() > first ? static_cast<int>(first) : -1;
        for (size_t d = first; d < states.size(); ++d)
            if (!srcLayer.defaultState.empty() && states[d].src->name == srcLayer.defaultState)
                layer.defaultState = static_cast<int>(d);
        layer.current.state = layer.defaultState;
    }
}

// Uses the copied defaults alone and does not follow src or clip, so OnDisable can call it once
// the controller is gone. Blends are cancelled and each layer returns to the start of its default
// state, with the events at time 0 due again.
void Animator::Runtime::ResetToDefaults() {
    for (Param& p : params) {
        p.f = p.defaultFloat;
        p.i = p.defaultInt;
        p.b = p.defaultBool;
        p.velocity = 0;
    }
    for (Layer& l : layers) {
        l.weight = l.defaultWeight;
        l.current = Playback{l.defaultState, 0, true};
        l.blending = false;
    }
    poseDirty = true;
}

// All conditions must hold; with none, as for a plain exit-time transition, the result is true.
// Triggers are read but not cleared, because a transition that holds may still lose to another
// one.
bool Animator::Runtime::Holds(const Transition& t) const {
    for (size_t k = 0; k < t.conditionCount; ++k) {
        const Condition& c = conditions[t.conditionBegin + k];
        const Param& p = params[static_cast<size_t>(c.param)];
        // Ints are compared as floats, since both types share one float threshold. Greater and
        // Less are strict: 0.5 does not pass Greater 0.5.
        const float value = p.type == Type::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
        case Mode::If: ok = p.b; break;
        case Mode::IfNot: ok = !p.b; break;
        case Mode::Greater: ok = value > c.threshold; break;
        case Mode::Less: ok = value < c.threshold; break;
        case Mode::Equals: ok = value == c.threshold; break;
        case Mode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears each trigger the taken transition tested. Parameters are shared and Evaluate advances the
// layers in order, so a trigger used up on layer 0 is already off when layer 1 tests it in the
// same frame.
void Animator::Runtime::ConsumeTriggers(const Transition& t) {
    for (size_t k = 0; k < t.conditionCount; ++k) {
        Param& p = params[static_cast<size_t>(conditions[t.conditionBegin + k].param)];
        if (p.type == Type::Trigger) p.b = false;
    }
}

// Enters t.dest at offset times its length: 0.25 into a 2 second state begins at 0.5. Without a
// duration the state is swapped in at once; otherwise current goes on playing as the source, and
// Advance moves next into its place when the blend ends.
void Animator::Runtime::Start(Layer& layer, const Transition& t) {
    ConsumeTriggers(t);
    const Playback next{t.dest, t.offset * states[static_cast<size_t>(t.dest)].length, true};
    if (t.duration <= 0) {
        layer.current = next;
        layer.blending = false;
        return;
    }
    layer.next = next;
    layer.blending = true;
    layer.elapsed = 0;
    layer.duration = t.duration;
}

// Serves both sides of a blend, where each state moves at its own rate through the same stretch of
// time.
void Animator::Runtime::AdvancePlayback(Playback& p, double seconds) {
    const State& s = states[static_cast<size_t>(p.state)];
    const double end = p.time + seconds * Rate(s);
    // A stopped state keeps its fresh flag, so events at its start time stay due until it first
    // moves. The negated test also catches NaN.
    if (!(end > p.time)) return;
    events.Collect(*s.clip, p.time, end, p.fresh);
    p.time = end;
    p.fresh = false;
}

// The earliest moment in (t0, t1] ([t0, t1] for a fresh playback) at which an exit-time transition
// of s whose conditions hold applies; -1 when none does.
int Animator::Runtime::FindExit(const State& s, double t0, double t1, bool fresh, double& at) const {
    int best = -1;
    for (size_t k = 0; k < s.transitionCount; ++k) {
        const Transition& t = transitions[s.transitionBegin + k];
        if (!t.hasExitTime) continue;
        double when;
        const double exit = t.exitTime * s.length;
        // Time in a clip that does not loop runs on past the end, so an exit point already behind
        // applies at once: exit 1.5 with t0 1.8 gives 1.8. A condition that turns true late can
        // thus still end the state.
        if (!s.clip->loop) {
            if (exit > t1) continue;
            when = std::max(exit, t0);
        } else {
            // Finds the first lap whose exit point is not before t0. With length 2 and exit 1.5,
            // t0 = 2 gives ceil(0.25) = 1 lap and when = 3.5. An exit still laps ahead gives a
            // negative count, which is held at 0.
            double laps = std::ceil((t0 - exit) / s.length);
            if (laps < 0) laps = 0;
            when = exit + laps * s.length;
            // A playback that has moved dealt with the point t0 in the stretch that ended there,
            // so it waits one more lap: t0 = 1.5 gives 3.5, while a fresh one may leave at 1.5.
            // The test when < t0 covers rounding.
            if (when < t0 || (when == t0 && !fresh)) when += s.length;
            if (when > t1) continue;
        }
        if (!Holds(t)) continue;
        // The strict comparison lets the transition listed first win a tie.
        if (best < 0 || when < at) {
            best = static_cast<int>(s.transitionBegin + k);
            at = when;
        }
    }
    return best;
}

// Spends the time in stretches, so one call may finish a blend, enter a state and leave it again.
// Each turn runs a blend, takes a transition or plays out the rest. Layer weight is not consulted:
// a layer at weight 0 still advances and collects events.
void Animator::Runtime::Advance(Layer& layer, double seconds) {
    if (layer.current.state < 0) return;
    double remaining = seconds;
    // Time still left after the last step is dropped, not carried into the next frame.
    for (int step = 0; step < kMaxStepsPerFrame && remaining > 0; ++step) {
        if (layer.blending) {
            // No transition is considered during a blend. With 0.1 seconds remaining and 0.25 of
            // 0.3 done, part is 0.05; the other 0.05 goes to the new current state on the next
            // turn.
            const double part = std::min(remaining, layer.duration - layer.elapsed);
            AdvancePlayback(layer.current, part);
            AdvancePlayback(layer.next, part);
            layer.elapsed += part;
            remaining -= part;
            if (layer.elapsed >= layer.duration) {
                layer.current = layer.next;
                layer.blending = false;
            }
            continue;
        }
        const State& s = states[static_cast<size_t>(layer.current.state)];
        bool taken = false;
        // Transitions without exit time are tried before any exit, in list order, and even when
        // the state's rate is 0.
        for (size_t k = 0; k < s.transitionCount && !taken; ++k) {
            const Transition& t = transitions[s.transitionBegin + k];
            if (t.hasExitTime || !Holds(t)) continue;
            Start(layer, t);
            taken = true;
        }
        if (taken) continue;

        const double rate = Rate(s);
        // A stopped state reaches no further exit point, and the division by rate below needs a
        // value above zero.
        if (rate <= 0) break;
        const double t0 = layer.current.time;
        const double t1 = t0 + remaining * rate;
        double at = 0;
        const int exit = FindExit(s, t0, t1, layer.current.fresh, at);
        if (exit >= 0) {
            // The source's events up to and including the exit moment belong to this stretch.
            events.Collect(*s.clip, t0, at, layer.current.fresh);
            layer.current.time = at;
            layer.current.fresh = false;
            // Converts clip time back into animator time: at rate 2, going from 1 to 1.5 uses up
            // 0.25 seconds. What is left goes to the transition started next.
            remaining -= (at - t0) / rate;
            Start(layer, transitions[static_cast<size_t>(exit)]);
            continue;
        }
        events.Collect(*s.clip, t0, t1, layer.current.fresh);
        layer.current.time = t1;
        layer.current.fresh = false;
        remaining = 0;
    }
}

// Reads the playback without changing it, so it can run again for the same moment. Layers are
// handled in index order, leaving out those with no state or no weight.
void Animator::Runtime::Pose() {
    if (pose.size() == 0) return;
    pose.Begin();
    for (size_t li = 0; li < layers.size(); ++li) {
        const Layer& layer = layers[li];
        if (layer.current.state < 0 || layer.weight <= 0) continue;
        pose.BeginLayer();
        const State& a = states[static_cast<size_t>(layer.current.state)];
        pose.Sample(*a.clip, std::span<const int>(curveSlots.data() + a.curveBegin, a.curveCount),
                    static_cast<float>(ClipTime(a, layer.current.time)), 0);
        // Goes from 0 to 1 over the blend: 0.1 of 0.4 seconds gives 0.25. It stays 0 when current
        // is the only state sampled.
        float blend = 0;
        if (layer.blending) {
            const State& b = states[static_cast<size_t>(layer.next.state)];
            pose.Sample(*b.clip, std::span<const int>(curveSlots.data() + b.curveBegin, b.curveCount),
                        static_cast<float>(ClipTime(b, layer.next.time)), 1);
            blend = static_cast<float>(layer.elapsed / layer.duration);
        }
        pose.EndLayer(blend, layer.weight);
    }
    pose.Apply();
}

// ---- Animator ---------------------------------------------------------------------------------

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() = default;

// Compares controllers by address, so edits inside the bound one are not picked up. Const getters
// may have to bind as well, hence the const_cast. References into the runtime's vectors do not
// survive a rebind.
Animator::Runtime* Animator::Bound() const {
    Runtime* rt = rt_.get();
    if (rt->controller != runtimeAnimatorController) rt->Bind(runtimeAnimatorController, const_cast<Animator&>(*this));
    return rt;
}

namespace {
// The layer and state a call names; false (reported) when there is none.
template <class Rt>
bool Resolve(Rt& rt, const Animator& owner, std::string_view stateName, int& layer, int& state) {
    // Rt stands for Animator::Runtime, a private type that a free function cannot name, so it is
    // deduced.
    if (!rt.controller) {
        rt.Report(owner, stateName, "no controller to play state");
        return false;
    }
    if (layer >= static_cast<int>(rt.layers.size()) || layer < -1) {
        rt.Report(owner, stateName, "no such layer for state");
        return false;
    }
    // Layer -1 scans all layers and the first one that has the state wins; a given index makes a
    // range of one. The layer found is written back, so callers can index with it.
    const int from = layer < 0 ? 0 : layer;
    const int to = layer < 0 ? static_cast<int>(rt.layers.size()) : layer + 1;
    for (int l = from; l < to; ++l) {
        const int s = rt.FindState(rt.layers[static_cast<size_t>(l)], stateName);
        if (s >= 0) {
            layer = l;
            state = s;
            return true;
        }
    }
    rt.Report(owner, stateName, "no such state");
    return false;
}
} // namespace

// normalizedTime counts state lengths: 0.5 in a 3 second state starts at 1.5. NaN and infinities
// start at 0, except that minus infinity leaves the layer's current state running if it is the one
// asked for. The blend is cancelled in either case.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Runtime& rt = *Bound();
    int state = -1;
    if (!Resolve(rt, *this, stateName, layer, state)) return;
    Runtime::Layer& l = rt.layers[static_cast<size_t>(layer)];
    l.blending = false;
    rt.poseDirty = true;
    if (std::isinf(normalizedTime) && normalizedTime < 0 && l.current.state == state) return;
    double time = 0;
    if (std::isfinite(normalizedTime))
        time = std::max(0.0, static_cast<double>(normalizedTime) * rt.states[static_cast<size_t>(state)].length);
    l.current = Runtime::Playback{state, time, true};
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Runtime& rt = *Bound();
    int state = -1;
    if (!Resolve(rt, *this, stateName, layer, state)) return;
    Runtime::Layer& l = rt.layers[static_cast<size_t>(layer)];
    // Seconds here, unlike the fractional offset of a bound transition; negative and non-finite
    // values start the state at 0.
    const double offset = std::isfinite(fixedTimeOffset) && fixedTimeOffset > 0 ? fixedTimeOffset : 0.0;
    rt.poseDirty = true;
    // Anything but a positive, finite duration makes this a cut, which keeps duration above zero
    // whenever blending is set.
    if (!(fixedTransitionDuration > 0) || !std::isfinite(fixedTransitionDuration) || l.current.state < 0) {
        l.current = Runtime::Playback{state, offset, true};
        l.blending = false;
        return;
    }
    // Interrupting a blend: what was blending in becomes what blends out.
    if (l.blending) l.current = l.next;
    l.next = Runtime::Playback{state, offset, true};
    l.blending = true;
    l.elapsed = 0;
    l.duration = fixedTransitionDuration;
}

int Animator::layerCount() const { return static_cast<int>(Bound()->layers.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
    const Runtime& rt = *Bound();
    for (size_t i = 0; i < rt.layers.size(); ++i)
        if (rt.layers[i].src->name == layerName) return static_cast<int>(i);
    return -1;
}

std::string_view Animator::GetLayerName(int layer) const {
    const Runtime& rt = *Bound();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
    return rt.layers[static_cast<size_t>(layer)].src->name;
}

float Animator::GetLayerWeight(int layer) const {
    const Runtime& rt = *Bound();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return 0;
    return rt.layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    Runtime& rt = *Bound();
    // Testing layer <= 0 turns away the first layer along with invalid indices.
    if (layer <= 0 || layer >= static_cast<int>(rt.layers.size()) || std::isnan(weight)) return;
    rt.layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
    rt.poseDirty = true;
}

namespace {
// Must return literals, since Report stores the pointer and compares it by address.
const char* TypeWord(Type t) {
    switch (t) {
    case Type::Float: return "not a float parameter:";
    case Type::Int: return "not an integer parameter:";
    case Type::Bool: return "not a bool parameter:";
    case Type::Trigger: return "not a trigger parameter:";
    }
    return "wrong type of parameter:";
}

// The parameter of that name and type, or null (reported once).
template <class Rt>
auto* Param(Rt& rt, const Animator& owner, std::string_view name, Type type) {
    // The operand of decltype is not evaluated, so this works with an empty params too. It
    // supplies the pointer type that every return of an auto* function has to share.
    decltype(&rt.params[0]) none = nullptr;
    if (!rt.controller) {
        rt.Report(owner, name, "no controller for parameter");
        return none;
    }
    const int i = rt.FindParam(name);
    if (i < 0) {
        rt.Report(owner, name, "no such parameter");
        return none;
    }
    auto* p = &rt.params[static_cast<size_t>(i)];
    if (p->type != type) {
        rt.Report(owner, name, TypeWord(type));
        return none;
    }
    return p;
}
} // namespace

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(*Bound(), *this, name, Type::Bool)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Param(*Bound(), *this, name, Type::Bool);
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(*Bound(), *this, name, Type::Int)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = Param(*Bound(), *this, name, Type::Int);
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(*Bound(), *this, name, Type::Float)) {
        if (std::isnan(value)) return;
        p->f = value;
        p->velocity = 0;
    }
}
// The velocity lives in the parameter, so repeated calls continue one motion. A NaN target is
// ignored because it would spread into the stored value.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (auto* p = Param(*Bound(), *this, name, Type::Float)) {
        if (std::isnan(value)) return;
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
    }
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = Param(*Bound(), *this, name, Type::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(*Bound(), *this, name, Type::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(*Bound(), *this, name, Type::Trigger)) p->b = false;
}
// Does not report a missing name, so it suits a caller that wants to probe first.
bool Animator::HasParameter(std::string_view name) const { return Bound()->FindParam(name) >= 0; }

namespace {
// The name is a view of the string inside the controller, so the result must not be kept longer
// than that. A playback without a state gives the default info.
template <class Rt, class Pb>
AnimatorStateInfo Info(const Rt& rt, const Pb& p) {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const auto& s = rt.states[static_cast<size_t>(p.state)];
    info.name = s.src->name;
    info.length = static_cast<float>(s.length);
    info.normalizedTime = static_cast<float>(p.time / s.length);
    info.loop = s.clip->loop;
    return info;
}
} // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Runtime& rt = *Bound();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
    return Info(rt, rt.layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const Runtime& rt = *Bound();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
    const Runtime::Layer& l = rt.layers[static_cast<size_t>(layer)];
    // next keeps its old content after a blend ends, so blending decides whether it is reported.
    return l.blending ? Info(rt, l.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const Runtime& rt = *Bound();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return false;
    return rt.layers[static_cast<size_t>(layer)].blending;
}

// A zero, negative or non-finite deltaTime advances nothing, yet a dirty pose is still written, so
// a Play call shows while time stands still.
void Animator::Evaluate(float deltaTime) {
    Runtime& rt = *Bound();
    if (!rt.controller) return;
    const bool advancing = deltaTime > 0 && std::isfinite(deltaTime);
    if (advancing)
        for (Runtime::Layer& layer : rt.layers) rt.Advance(layer, deltaTime);
    if (advancing || rt.poseDirty) {
        rt.Pose();
        rt.poseDirty = false;
    }
    // Sent after the layer loop, so a method that calls Play or sets a parameter does not
    // interfere with layers still advancing.
    if (!rt.events.empty()) rt.events.Send(*gameObject());
}

// Bound comes first, so the lookup is done for the controller now assigned. Beyond that, playback
// and parameters are left alone.
void Animator::Rebind() {
    Runtime& rt = *Bound();
    rt.pose.Rebind(*transform());
    rt.poseDirty = true;
}

void Animator::Update() { Evaluate(Time::deltaTime() * (speed > 0 ? speed : 0.0f)); }

void Animator::OnDisable() {
    // No rebinding here: at teardown the controller may already be gone. Values reset now are
    // what a controller bound later inherits by name.
    if (!keepAnimatorStateOnDisable) rt_->ResetToDefaults();
}

} // namespace engine
