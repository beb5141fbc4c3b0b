#pragma once
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "game/interaction/IChangable.h"
#include "game/interaction/IUniversalInteractable.h"
#include "game/interaction/InteractableBehaviour.h"
#include "game/objectives/CheckPointUse.h"
#include "kits/hud/NavigationMarker.h"

#include <optional>

namespace game {

// The generic interactable: sound, the sibling's Active(), its event, the checkpoint's completion and
// the animation, once or (multi-use) until its checkpoint is completed. Saved as "used at least once".
class Universalinteractable : public InteractableBehaviour, public IChangable {
public:
    engine::Ref<engine::Animation> _interactAnimation; // optional
    // Raised on each interaction and on a restore to the used state; content wires doors and gates to it.
    engine::AuthoredEvent<> InteractObjects;
    bool _checkPoint = false; // an interaction completes _checkPointUse
    engine::Ref<CheckPointUse> _checkPointUse;
    bool _destinationPointOff = false; // an interaction switches _navigationElement off
    bool _multiUse = false;
    engine::Ref<kits::hud::NavigationMarker> _navigationElement;

    void Interact(std::optional<bool> state) override;
    bool IsActive() const override { return _isActive; }
    void Change(bool state) override;

    void Awake() override;

    STRIKE_REFLECT(Universalinteractable, InteractableBehaviour) {
        r.Field("_interactAnimation", &Universalinteractable::_interactAnimation);
        r.Field("InteractObjects", &Universalinteractable::InteractObjects);
        r.Field("_checkPoint", &Universalinteractable::_checkPoint);
        r.Field("_checkPointUse", &Universalinteractable::_checkPointUse);
        r.Field("_destinationPointOff", &Universalinteractable::_destinationPointOff);
        r.Field("_multiUse", &Universalinteractable::_multiUse);
        r.Field("_navigationElement", &Universalinteractable::_navigationElement);
    }

private:
    void OnCheckPointSwitch(bool enabled) { _isActivated = !enabled; }

    engine::Ref<engine::Component> _actionObject; // the sibling implementing IUniversalInteractable
    engine::Ref<engine::AudioSource> _audioSource;
    bool _isActive = false;
};

} // namespace game
