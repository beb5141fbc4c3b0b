#pragma once
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/IChangable.h"
#include "game/interaction/InteractableBehaviour.h"
#include "game/rewards/Rewarded.h"
#include "game/services/Ads.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// A closed box in a level that opens after the player watches a rewarded video to the end: it
// pays its reward, pops the reward cards and stays open in the level's save.
class RewardBox : public InteractableBehaviour, public IChangable {
public:
    // Highlight shells of the closed box, switched off when it opens.
    std::vector<engine::Ref<engine::MeshRenderer>> _outline;
    std::vector<engine::Ref<engine::Animation>> _boxOpenAnimation;
    const Rewarded* _rewardContainer = nullptr;
    engine::Ref<engine::AudioSource> _boxAudio;
    std::string _rewardBoxName;

    void Awake() override;
    // Asks for a rewarded video; nothing else happens until it has been watched.
    void Interact(std::optional<bool> state) override;

    bool IsActive() const override { return _isActive; }
    // Restores the saved state: an open box opens again without cards or pay; false never closes it.
    void Change(bool state) override;

    STRIKE_REFLECT(RewardBox, InteractableBehaviour) {
        r.Field("_outline", &RewardBox::_outline);
        r.Field("_boxOpenAnimation", &RewardBox::_boxOpenAnimation);
        r.Field("_rewardContainer", &RewardBox::_rewardContainer);
        r.Field("_boxAudio", &RewardBox::_boxAudio);
        r.Field("_rewardBoxName", &RewardBox::_rewardBoxName);
    }

private:
    void Payout();
    void Open();

    Ads::Reward _reward;
    bool _isActive = false;
};

} // namespace game
