/*
 * Drives a prop that can blow up once. Until then Update calls the derived class's Tick, which may
 * call Detonate; afterwards Update only waits for the sound and effect to finish and then
 * deactivates the object.
 */
#include "kits/rig/ExplodingProp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <vector>

namespace kits::rig {

void ExplodingProp::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void ExplodingProp::Update() {
    if (!exploded_) {
        Tick();
        return;
    }
    afterBlast_ += engine::Time::deltaTime();
    if (afterBlast_ >= linger_) gameObject()->SetActive(false);
}

bool ExplodingProp::Detonate() {
    if (exploded_) return false;
    // Set before the blast, because damage handed out there can lead back here through another
    // prop.
    exploded_ = true;
    const engine::Vector3 centre = transform()->TransformPoint(center);
    // Out of the world first, so the blast and later shots pass where it stood.
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(false);
    if (body) body->SetActive(false);
    // Ends up as the longer of the two: a 0.6 s effect with a 2 s clip keeps the object for 2 s.
    // With neither, the next Update hides it.
    linger_ = 0;
    if (effect) {
        effect->transform()->SetPosition(centre);
        effect->Play();
        linger_ = std::max(linger_, effect->duration);
    }
    if (audioSource) {
        audioSource->Stop();
        if (explosionClip) {
            audioSource->PlayOneShot(explosionClip);
            linger_ = std::max(linger_, explosionClip->length());
        }
    }
    Explosion::Blast(centre, explosion, this);
    return true;
}

} // namespace kits::rig
