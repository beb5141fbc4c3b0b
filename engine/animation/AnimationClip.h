#pragma once
// What a clip plays: its length, loop flag, events and transform curves; shared by the states of
// animator controllers (inline) and by clip assets (doors, boxes, panels).
#include "engine/content/Reflect.h"
#include "engine/math/AnimationCurve.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A call made when playback crosses `time` (seconds into the clip): the method `functionName` on
// every component of the animated object that declares it. The method's own argument kind picks
// the parameter passed: int (also bool, as non-zero), float or string.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int32_t intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;

    STRIKE_RECORD(AnimationEvent) {
        r.Field("time", &AnimationEvent::time);
        r.Field("functionName", &AnimationEvent::functionName);
        r.Field("intParameter", &AnimationEvent::intParameter);
        r.Field("floatParameter", &AnimationEvent::floatParameter);
        r.Field("stringParameter", &AnimationEvent::stringParameter);
    }
};

enum class TransformProperty : uint8_t { LocalPosition, LocalRotation, LocalScale };

// Curves over one transform property of the object at `path` below the animated object ("" is the
// object itself, "Arm/Hand" a grandchild). Rotation curves are local Euler angles in degrees.
// A channel without a curve keeps the value it has.
struct TransformCurve {
    std::string path;
    TransformProperty property = TransformProperty::LocalPosition;
    std::optional<AnimationCurve> x, y, z;

    STRIKE_RECORD(TransformCurve) {
        r.Field("path", &TransformCurve::path);
        r.Field("property", &TransformCurve::property);
        r.Field("x", &TransformCurve::x);
        r.Field("y", &TransformCurve::y);
        r.Field("z", &TransformCurve::z);
    }
};

struct AnimationClipData {
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events; // in time order once prepared
    std::vector<TransformCurve> curves;

    // Checks the authored values and puts the events in time order (stable). False with a message
    // naming the bad value.
    bool Prepare(std::string& error);

    // The clip's fields for any reflected class that derives from this one.
    template <class T>
    static void ReflectFields(content::TypeBuilder<T>& r) {
        r.Field("length", static_cast<float T::*>(&AnimationClipData::length));
        r.Field("loop", static_cast<bool T::*>(&AnimationClipData::loop));
        r.Field("events", static_cast<std::vector<AnimationEvent> T::*>(&AnimationClipData::events));
        r.Field("curves", static_cast<std::vector<TransformCurve> T::*>(&AnimationClipData::curves));
    }
    STRIKE_RECORD(AnimationClipData) { ReflectFields(r); }
};

// A clip as an asset of its own, played by Animation components (by name) and usable as the motion
// of animator states.
class AnimationClip : public Asset, public AnimationClipData {
public:
    std::string name; // empty: the last part of the asset path

    // The name Animation.Play(name) looks for.
    std::string_view clipName() const;

    // After loading: validates the clip and orders its events.
    bool OnLoaded(std::string& error) override { return Prepare(error); }

    STRIKE_REFLECT(AnimationClip, Asset) {
        r.Field("name", &AnimationClip::name);
        ReflectFields(r);
    }
};

} // namespace engine

STRIKE_ENUM(engine::TransformProperty, {"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2});
