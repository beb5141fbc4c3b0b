#pragma once
#include "engine/animation/Animation.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/interaction/IChangable.h"
#include "game/interaction/InteractableBehaviour.h"
#include "game/objectives/CheckPointUse.h"

#include <cstdint>
#include <vector>

namespace game {

// Several interactables that together complete one checkpoint: each member counts once per enabling
// of the checkpoint (its first InteractEnd), and the last one completes it. Without a checkpoint it
// never listens and never completes. Saved as completed or not.
class ComplexInteract : public engine::Component, public IChangable {
public:
    std::vector<engine::Ref<InteractableBehaviour>> _complexObjects;
    std::vector<engine::Ref<engine::Animation>> _interactAnimation; // empty entries are skipped
    engine::Ref<CheckPointUse> _checkPointUse;
    engine::AuthoredEvent<> InteractEndSingle; // a live completion only
    engine::AuthoredEvent<> InteractEndAlways; // a live completion and a restore to completed

    // The checkpoint's switch: restarts the count; enabled, listens to every member.
    void Init(bool flag);
    void OnInteractEnd(InteractableBehaviour* member);

    bool IsActive() const override { return _isActive; }
    void Change(bool state) override;

    int32_t TargetCounter() const { return _targetCounter; }
    int32_t CurrentCounter() const { return _currentCounter; }

    void Awake() override;

    STRIKE_REFLECT(ComplexInteract, engine::Component) {
        r.Field("_complexObjects", &ComplexInteract::_complexObjects);
        r.Field("_interactAnimation", &ComplexInteract::_interactAnimation);
        r.Field("_checkPointUse", &ComplexInteract::_checkPointUse);
        r.Field("InteractEndSingle", &ComplexInteract::InteractEndSingle);
        r.Field("InteractEndAlways", &ComplexInteract::InteractEndAlways);
    }

private:
    void PlayAnimations();

    int32_t _targetCounter = 0;
    int32_t _currentCounter = 0;
    bool _isActive = false;
};

} // namespace game
