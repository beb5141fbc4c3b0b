/*
 * Plays one clip at a time on an object. The Play overloads and Start pick a clip and PlayClip
 * rewinds and poses it at once; each Update then collects the events crossed, advances the time,
 * samples the pose and sends the events last. Sample binds a clip's curves the first time it plays
 * and reuses the slots afterwards. A looping clip's time keeps growing over its laps and is
 * wrapped only for sampling, because event collection needs the unwrapped value.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationEventSender.h"
#include "engine/animation/TransformPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <cmath>
#include <span>

namespace engine {

struct Animation::Runtime {
    // A range in curveSlots, kept as offsets because that vector may reallocate as more clips are
    // bound. If the first clip adds 6 slots, the second begins at 6.
    struct Bound {
        const AnimationClip* clip;
        size_t curveBegin, curveCount;
    };
    std::vector<Bound> bound; // a clip's curve slots, made the first time it plays
    std::vector<int> curveSlots;
    TransformPose pose;
    AnimationEventSender events;
};

Animation::Animation() : rt_(std::make_unique<Runtime>()) {}
// Defined here, where Runtime is complete, as the unique_ptr needs for deletion.
Animation::~Animation() = default;

const AnimationClip* Animation::GetClip(std::string_view name) const {
    if (clip && clip->clipName() == name) return clip;
    for (const AnimationClip* c : clips)
        if (c && c->clipName() == name) return c;
    return nullptr;
}

bool Animation::Play() {
    if (clip) return PlayClip(*clip);
    for (const AnimationClip* c : clips)
        if (c) return PlayClip(*c);
    return false;
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) {
        Log::Error("Animation on " + gameObject()->path() + ": no clip named " + std::string(name));
        return false;
    }
    return PlayClip(*c);
}

bool Animation::PlayClip(const AnimationClip& c) {
    playing_ = &c;
    time_ = 0;
    // Makes the first Update include time 0, so events placed at the very start are raised there
    // and not here.
    fresh_ = true;
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && playing_->clipName() == name; }

void Animation::Start() {
    if (playAutomatically && !playing_) Play();
}

void Animation::Sample() {
    if (!playing_) return;
    Runtime& rt = *rt_;
    const Runtime::Bound* b = nullptr;
    for (const Runtime::Bound& x : rt.bound)
        if (x.clip == playing_) b = &x;
    if (!b) {
        const size_t begin = rt.curveSlots.size();
        rt.pose.BindClip(*transform(), *playing_, rt.curveSlots);
        rt.bound.push_back({playing_, begin, rt.curveSlots.size() - begin});
        b = &rt.bound.back();
    }
    if (b->curveCount == 0) return;
    // A length that is zero, negative or not finite becomes a tiny positive one, so fmod has a
    // usable divisor. With length 2 and time 5, a looping clip samples at 1 and a non-looping one
    // at 2.
    const double length = playing_->length > 0 && std::isfinite(playing_->length) ? playing_->length : 1e-4;
    const double t = playing_->loop ? std::fmod(time_, length) : std::min(time_, length);
    rt.pose.Begin();
    rt.pose.BeginLayer();
    rt.pose.Sample(*playing_, std::span<const int>(rt.curveSlots.data() + b->curveBegin, b->curveCount),
                   static_cast<float>(t), 0);
    rt.pose.EndLayer(0, 1);
    rt.pose.Apply();
}

void Animation::Update() {
    if (!playing_) return;
    const double dt = Time::deltaTime();
    // Written as a negation so that NaN is rejected too; a paused frame leaves fresh_ set.
    if (!(dt > 0)) return;
    const AnimationClip* c = playing_;
    const double end = time_ + dt;
    rt_->events.Collect(*c, time_, end, fresh_);
    time_ = end;
    fresh_ = false;
    Sample();
    const bool sane = c->length > 0 && std::isfinite(c->length);
    // Cleared before Send, so a handler that calls Play starts a clip this Update will not stop
    // again.
    if (!c->loop && (!sane || time_ >= c->length)) playing_ = nullptr;
    if (!rt_->events.empty()) rt_->events.Send(*gameObject());
}

} // namespace engine
