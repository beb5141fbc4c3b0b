#include "game/rewards/MoneyDistributor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"
#include "game/rewards/MoneyBagsSystem.h"
#include "game/ui/GameMessagePresenter.h"

namespace game {

namespace {

// Only the player's body picks money up: enemies and spent casings walk or fall through bags.
bool IsPlayerBody(const engine::Collider& other) {
    for (const engine::Transform* t = other.transform(); t; t = t->parent())
        if (t->gameObject()->CompareTag("Player")) return true;
    return false;
}

} // namespace

void MoneyDistributor::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayerBody(other)) Collect();
}

void MoneyDistributor::Collect() {
    if (IsActivated) return;
    Player* player = Player::Instance();
    if (!player) return;
    IsActivated = true;
    player->AddMoney(_moneyAmount);
    // The bag's own object hides now, so its sound plays from the bags' parent when it has a source.
    if (_clip) {
        if (engine::Transform* parent = transform()->parent())
            if (auto* source = parent->gameObject()->GetComponentInParent<engine::AudioSource>())
                source->PlayOneShot(_clip);
    }
    if (GameMessagePresenter* messages = GameMessagePresenter::Instance())
        messages->SearchText(_interactMessage, _moneyAmount, _specialSign, _color);
    gameObject()->SetActive(false);
    MoneyBagsSystem::MoneyBagSearched.Invoke();
}

void MoneyDistributor::Change(bool state) {
    IsActivated = state;
    gameObject()->SetActive(!state);
}

} // namespace game
