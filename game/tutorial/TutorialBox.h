#pragma once
#include "engine/animation/Animation.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/interaction/IChangable.h"
#include "game/interaction/InteractableBehaviour.h"
#include "game/objectives/CheckPointUse.h"
#include "game/rewards/Rewarded.h"

#include <optional>
#include <vector>

namespace game {

// The tutorial's reward box: opening it completes its checkpoint, then pays its rewards at once (no
// video). Opened for good; a restore of the opened state opens it without paying.
class TutorialBox : public InteractableBehaviour, public IChangable {
public:
    // Highlights of the closed box, switched off when it opens.
    std::vector<engine::Ref<engine::GameObject>> _outline;
    std::vector<engine::Ref<engine::Animation>> _boxOpenAnimation;
    const Rewarded* _rewardContainer = nullptr;
    engine::Ref<CheckPointUse> _checkPoint;

    void Interact(std::optional<bool> state) override;
    bool IsActive() const override { return _isActive; }
    void Change(bool state) override;

    STRIKE_REFLECT(TutorialBox, InteractableBehaviour) {
        r.Field("_outline", &TutorialBox::_outline);
        r.Field("_boxOpenAnimation", &TutorialBox::_boxOpenAnimation);
        r.Field("_rewardContainer", &TutorialBox::_rewardContainer);
        r.Field("_checkPoint", &TutorialBox::_checkPoint);
    }

private:
    void OpenBox();

    bool _isActive = false;
};

} // namespace game
