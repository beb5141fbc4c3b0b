/*
 * Shows the hit marker when the static Hit event is raised, and hides it after a delay through a
 * coroutine.
 */
#include "game/player/HitConfirm.h"

#include "engine/core/GameObject.h"
#include "game/core/RunReset.h"

namespace game {
namespace {
const RunReset::Registration kResetHit{[](void*) { HitConfirm::Hit.Clear(); }};
} // namespace

void HitConfirm::Awake() { Hit.Add(this, &HitConfirm::StartOnHit); }

void HitConfirm::StartOnHit() { StartCoroutine(OnHit()); }

engine::Routine HitConfirm::OnHit() {
    if (engine::RectTransform* marker = _hitConfirm.get()) marker->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(_dealySeconds);
    // The reference is resolved again because the marker may have been destroyed during the wait.
    if (engine::RectTransform* marker = _hitConfirm.get()) marker->gameObject()->SetActive(false);
}

} // namespace game
