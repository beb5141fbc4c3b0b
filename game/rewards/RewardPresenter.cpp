/*
 * Shows a reward as pooled cards. ShowReward puts each pair into two members and takes a card from
 * the pool, whose callback ShowCard reads them back to fill the card. The card later returns
 * itself through the function given to Init.
 */
#include "game/rewards/RewardPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"

namespace game {

void RewardPresenter::Awake() {
    // A presenter that fails to claim the slot gets no pool, so its ShowReward does nothing.
    if (!instance_.Claim(this)) return;
    if (!_element) engine::Log::Error("RewardPresenter on " + gameObject()->name() + " has no card template");
    _elementPool = std::make_unique<Pool<RewardPresenterElement>>(
        [this] { return CreateCard(); }, [this](RewardPresenterElement* card) { ShowCard(card); },
        [](RewardPresenterElement* card) { card->gameObject()->SetActive(false); }, _preloadElementCount);
}

RewardPresenterElement* RewardPresenter::CreateCard() {
    if (!_element) return nullptr;
    engine::GameObject* go =
        engine::Instantiate(*_element, engine::Vector3{}, engine::Quaternion::identity(), _parentObject.get());
    if (!go) return nullptr;
    RewardPresenterElement* card = go->GetComponent<RewardPresenterElement>();
    if (!card) {
        engine::Log::Error("the reward card template of " + gameObject()->name() + " has no RewardPresenterElement");
        engine::Destroy(go);
    }
    return card;
}

void RewardPresenter::ShowCard(RewardPresenterElement* card) {
    card->gameObject()->SetActive(true);
    // Outside ShowReward there is no current element, and a card is then switched on but not
    // filled.
    if (!_currentShopElement) return;
    // The card calls this after its countdown, when the presenter or the card may already be gone,
    // so both are held as references that are checked first.
    card->Init(*_currentShopElement, _countShopElement,
               [presenter = engine::Ref<RewardPresenter>(this), item = engine::Ref<RewardPresenterElement>(card)] {
                   if (presenter && presenter->_elementPool) presenter->_elementPool->Return(item.get());
               });
}

void RewardPresenter::ShowReward(const std::vector<RewardContainer>& rewards) {
    if (!_elementPool) return;
    for (const RewardContainer& pair : rewards) {
        if (!pair.ShopElement) continue;
        _currentShopElement = pair.ShopElement;
        _countShopElement = pair.Count;
        _elementPool->Get();
    }
    _currentShopElement = nullptr;
}

} // namespace game
