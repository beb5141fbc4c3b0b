#pragma once
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "game/interaction/IChangable.h"
#include "game/interaction/InteractableBehaviour.h"

#include <optional>
#include <vector>

namespace game {

// A hinged door or gate. IsActivated means open, so the interactor stops offering an open door. It
// has an opening animation only: closing just clears the state. Saved as open or not.
class Door : public InteractableBehaviour, public IChangable {
public:
    // With no value toggles, otherwise takes the value; plays the sound first and opens when now open.
    void Interact(std::optional<bool> state) override;
    bool IsActive() const override { return _isActivated; }
    void Change(bool state) override;

    void Awake() override;

    STRIKE_REFLECT(Door, InteractableBehaviour) {}

private:
    void Open();

    engine::Ref<engine::AudioSource> _openSound;
    std::vector<engine::Ref<engine::Animation>> _openAnimation; // of the object and its children
};

} // namespace game
