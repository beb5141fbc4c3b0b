/*
 * Runs the hinge as a four-state cycle in Update, started by isHit, which TakeDamage or any direct
 * write can set. The clock restarts on entering Falling, Down and Rising, so each phase measures
 * its own time.
 */
#include "kits/rig/Target.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace kits::rig {

void Target::Awake() {
    // The rotation the pivot has now becomes the standing pose that Pose turns from.
    if (!pivot) pivot = transform();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    standing_ = pivot->localRotation();
}

void Target::TakeDamage(const DamageHit& hit) {
    if (hit.amount > 0) isHit = true;
}

void Target::Play(const engine::AudioClip* clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void Target::Pose(float fallen) {
    if (!pivot) return;
    // Smoothstep: 0 and 1 stay put and the ends move slowly, so 0.25 gives about 0.16, or 14 of 90
    // degrees.
    const float eased = fallen * fallen * (3 - 2 * fallen);
    pivot->SetLocalRotation(standing_ * engine::Quaternion::Euler(fallenAngles * eased));
}

void Target::Update() {
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    switch (state_) {
    case State::Up:
        if (!isHit) return;
        state_ = State::Falling;
        time_ = 0;
        Play(hitClip);
        [[fallthrough]];
    case State::Falling:
        // A zero duration skips the division and goes straight to the end pose.
        if (time_ < fallDuration) {
            Pose(time_ / fallDuration);
            return;
        }
        Pose(1);
        state_ = State::Down;
        time_ = 0;
        return;
    case State::Down:
        if (time_ < riseDelay) return;
        state_ = State::Rising;
        time_ = 0;
        Play(riseClip);
        [[fallthrough]];
    case State::Rising:
        if (time_ < riseDuration) {
            Pose(1 - time_ / riseDuration);
            return;
        }
        Pose(0);
        state_ = State::Up;
        isHit = false;
        return;
    }
}

} // namespace kits::rig
