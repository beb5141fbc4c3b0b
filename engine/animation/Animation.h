#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Plays simple clips (doors, boxes, panels) on its object, one at a time, by game time. Play
// always starts from the beginning; a clip that does not loop holds its last pose and stops.
class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    const AnimationClip* clip = nullptr;     // what Play() plays
    std::vector<const AnimationClip*> clips; // more clips for Play(name)
    bool playAutomatically = true;           // play `clip` when the component starts

    // Plays `clip` (or the first of `clips`) from the start; false when there is none.
    bool Play();
    // Plays the clip of that name from the start; false (logged) when it has none.
    bool Play(std::string_view name);
    // Stops and rewinds; the pose stays where it is.
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip.
    float time() const { return static_cast<float>(time_); }
    const AnimationClip* GetClip(std::string_view name) const;

    void Start() override;
    void Update() override;

    STRIKE_REFLECT(Animation, Component) {
        r.Field("clip", &Animation::clip);
        r.Field("clips", &Animation::clips);
        r.Field("playAutomatically", &Animation::playAutomatically);
        r.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
        r.Method("Stop", &Animation::Stop);
    }

private:
    struct Runtime;
    bool PlayClip(const AnimationClip& c);
    void Sample();

    std::unique_ptr<Runtime> rt_;
    const AnimationClip* playing_ = nullptr;
    double time_ = 0;
    bool fresh_ = true; // not advanced since Play: events at the start are still due
};

} // namespace engine
