/*
 * Checks a clip's loaded values, puts its events in time order and works out the name it is looked
 * up by.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// Longest clip accepted: anything longer is a typo in the content, not an animation.
constexpr float kMaxClipLength = 3600.0f;
} // namespace

bool AnimationClipData::Prepare(std::string& error) {
    // The isfinite test is needed because NaN would pass both comparisons.
    if (!std::isfinite(length) || length <= 0.0f || length > kMaxClipLength) {
        error = "clip length " + std::to_string(length) + " s is not a positive number of seconds";
        return false;
    }
    for (const AnimationEvent& e : events) {
        if (e.functionName.empty()) {
            error = "an event at " + std::to_string(e.time) + " s has no functionName";
            return false;
        }
        // Both ends are allowed: an event at exactly 0 or exactly the clip's length is valid.
        if (!std::isfinite(e.time) || e.time < 0.0f || e.time > length) {
            error = "event '" + e.functionName + "' at " + std::to_string(e.time) + " s lies outside the clip (0 to " +
                    std::to_string(length) + " s)";
            return false;
        }
    }
    // Insertion sort: stable, in place, and event lists are short.
    for (size_t i = 1; i < events.size(); ++i)
        for (size_t j = i; j > 0 && events[j].time < events[j - 1].time; --j) std::swap(events[j], events[j - 1]);
    return true;
}

// The explicit name wins; otherwise "props/Door" gives "Door", and a path without a slash is used
// whole. The result is a view, so it must not be kept after the underlying string changes.
std::string_view AnimationClip::clipName() const {
    if (!name.empty()) return name;
    std::string_view path = assetPath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace engine
