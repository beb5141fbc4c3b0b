#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/content/Reflect.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

// Finds the events a stretch of playback crosses and calls them on the animated object's components.
// Playback time is counted in seconds from the start of the state, laps included. An event is raised
// when playback reaches its time: consecutive stretches (from, to] raise each exactly once, and the
// first stretch of a playback includes its start so events at the start are not lost.
class AnimationEventSender {
public:
    AnimationEventSender();

    // Queues the events of clip at clip times (every lap of a looping clip) inside (from, to], or
    // [from, to] for the first stretch of a playback.
    void Collect(const AnimationClipData& clip, double from, double to, bool includeFrom);
    // Calls the queued events in order on every live component of target that declares the method
    // (registered types only). Handlers may play, cross-fade or collect more events meanwhile.
    void Send(GameObject& target);
    bool empty() const { return pending_.empty(); }

private:
    static constexpr size_t kMaxPerFrame = 1024; // a runaway speed on a tiny clip stops here
    void ReportOnce(const std::string& functionName, const GameObject& target, const char* what);

    std::vector<const AnimationEvent*> pending_;
    content::CallArgument argument_; // reused so string arguments keep their capacity
    std::vector<std::string> reported_;
    bool sending_ = false;
};

} // namespace engine
