#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "kits/rig/MuzzleBehaviour.h"

namespace kits::rig {

// A muzzle device: the socket shots leave from (this object when unset), a flash object shown for
// a moment with every shot, and the gunshot heard with it (a suppressor sounds different).
class Muzzle : public MuzzleBehaviour {
public:
    engine::Ref<engine::Transform> socket;
    engine::Ref<engine::GameObject> flash;
    float flashDuration = 0.05f; // seconds
    const engine::AudioClip* audioClipFire = nullptr;
    const engine::Sprite* sprite = nullptr;

    void Effect() override;
    engine::Transform* GetSocket() const override;
    const engine::AudioClip* GetAudioClipFire() const override { return audioClipFire; }
    const engine::Sprite* GetSprite() const override { return sprite; }
    bool IsFlashing() const { return flashLeft_ > 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    STRIKE_REFLECT(Muzzle, MuzzleBehaviour) {
        r.Field("socket", &Muzzle::socket);
        r.Field("flash", &Muzzle::flash);
        r.Field("flashDuration", &Muzzle::flashDuration);
        r.Field("audioClipFire", &Muzzle::audioClipFire);
        r.Field("sprite", &Muzzle::sprite);
    }

private:
    void ShowFlash(bool shown);
    float flashLeft_ = 0;
};

} // namespace kits::rig
