/*
 * Turns a stretch of playback into method calls. Collect queues pointers to the events crossed,
 * and Send looks each one up by name through reflection and invokes it on the target's components.
 * The queue points into the clip's own event list, so that list must stay alive and unchanged
 * until Send has finished. Handlers may call back into both methods: new events join the queue,
 * and the outer Send delivers them.
 */
#include "engine/animation/AnimationEventSender.h"

#include "engine/animation/ReflectedTypes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

AnimationEventSender::AnimationEventSender() { pending_.reserve(16); }

void AnimationEventSender::Collect(const AnimationClipData& clip, double from, double to, bool includeFrom) {
    if (!(to >= from) || clip.events.empty()) return;
    const double length = clip.length;
    if (!(length > 0)) return;
    // The open start stops an event on a boundary from being raised twice. With length 2 and an
    // event at 0.5, the stretch (2, 2.6] raises it at 2.5 on lap 1, and the next stretch starts
    // after it.
    auto inside = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    // Sent entries stay queued until Send ends, so this cap also bounds handlers that keep
    // queueing more.
    auto push = [&](const AnimationEvent& e) {
        if (pending_.size() < kMaxPerFrame) pending_.push_back(&e);
    };
    if (!clip.loop) {
        for (const AnimationEvent& e : clip.events)
            if (inside(e.time)) push(e);
        return;
    }
    // Lap k raises event e at k * length + e.time; the same expression on every call keeps the
    // boundaries of consecutive stretches exact.
    const double firstLap = std::max(0.0, std::floor(from / length) - 1);
    // The range begins one lap early because an event at the clip's end falls on the next lap's
    // start: with length 2 and an included start of 4, lap 1's event at 2 lands on 4.
    const double lastLap = std::floor(to / length);
    for (double lap = firstLap; lap <= lastLap && pending_.size() < kMaxPerFrame; lap += 1) {
        for (const AnimationEvent& e : clip.events) {
            const double at = lap * length + e.time;
            if (inside(at)) push(e);
        }
    }
}

void AnimationEventSender::Send(GameObject& target) {
    if (sending_) return; // the outer Send picks up what handlers queue
    sending_ = true;
    // Index loops: handlers may queue events or add components.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const AnimationEvent& e = *pending_[i];
        // A handler may destroy the target; the events left are then dropped by the clear below.
        if (target.IsDestroyed()) break;
        int receivers = 0;
        const auto& components = target.components();
        for (size_t c = 0; c < components.size(); ++c) {
            Component* component = components[c].get();
            if (component->IsDestroyed()) continue;
            const content::TypeInfo* type = ReflectedTypes::Of(*component);
            if (!type) continue;
            const content::TypeInfo* declaredBy = nullptr;
            const content::MethodInfo* method = type->FindMethod(e.functionName, &declaredBy);
            if (!method || !declaredBy || !declaredBy->fromObject) continue;
            // The method may be declared by a base class, so the pointer is converted to the
            // declaring type before it is passed on as void*.
            void* self = declaredBy->fromObject(component);
            if (!self) continue;
            // Counted before the call, so a handler that throws still counts as a receiver.
            ++receivers;
            using Kind = content::CallArgument::Kind;
            argument_.kind = method->argument;
            argument_.b = e.intParameter != 0;
            argument_.i = e.intParameter;
            argument_.f = e.floatParameter;
            // The string is copied only for methods that take one; the numeric fields are cheap
            // enough to fill every time.
            if (method->argument == Kind::String) argument_.s.assign(e.stringParameter);
            // An exception must not escape: it would skip the remaining receivers and leave
            // sending_ set, which would make every later Send return at once.
            try {
                method->invoke(self, argument_);
            } catch (const std::exception& ex) {
                Log::Error("animation event " + e.functionName + " on " + target.name() + " failed: " + ex.what());
            } catch (...) {
                Log::Error("animation event " + e.functionName + " on " + target.name() + " failed");
            }
            // The handler may have reshaped the component list; components() is re-read above.
        }
        if (receivers == 0) ReportOnce(e.functionName, target, "has no receiver");
    }
    pending_.clear();
    sending_ = false;
}

// Remembers function names only, so a name is logged for the first object that lacks it and not
// for others later.
void AnimationEventSender::ReportOnce(const std::string& functionName, const GameObject& target, const char* what) {
    if (std::find(reported_.begin(), reported_.end(), functionName) != reported_.end()) return;
    reported_.push_back(functionName);
    Log::Error("animation event " + functionName + " on " + target.path() + " " + what);
}

} // namespace engine
