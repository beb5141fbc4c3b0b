/*
 * Watches one goal, frame by frame. OnEnable takes the baseline (position, view, weapon count,
 * health, hit boards), and Update lets Met compare the character with it, calling Done once it
 * holds. Reaching a place comes through the trigger instead, and a manual goal through a wired
 * call, but both end in the same Done.
 */
#include "game/tutorial/TutorialGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerHealth.h"
#include "kits/rig/InventoryBehaviour.h"

#include <cmath>

namespace game {
namespace {
// Turns the last index into a count: a last index of 2 means 3 weapons.
int WeaponCount(const Character& character) {
    const kits::rig::InventoryBehaviour* inventory = character.GetInventory();
    return inventory ? inventory->GetLastIndex() + 1 : 0;
}

engine::Vector3 ViewForward(const Character& character) {
    const engine::Camera* camera = character.GetCameraWorld();
    return (camera ? camera->transform() : character.transform())->forward();
}

int32_t HealthOf(const Character& character) {
    const PlayerHealth* health = character.GetComponent<PlayerHealth>();
    return health ? health->CurrentHealth : 0;
}
} // namespace

// _done is not cleared, so a goal already met does not fire again when enabled once more.
void TutorialGoal::OnEnable() {
    _seen = false;
    _grenade = nullptr;
    _following = false;
    _turned = 0;
    _down.assign(_targets.size(), false);
    _boards.clear();
    // An unset target still adds a null board, so _boards[i] and _down[i] keep matching
    // _targets[i].
    for (const engine::Ref<engine::GameObject>& target : _targets)
        _boards.push_back(target ? target->GetComponentInChildren<kits::rig::Target>() : nullptr);
    if (const Character* character = _character.get()) {
        _startPosition = character->transform()->position();
        _lastForward = ViewForward(*character);
        _startWeapons = WeaponCount(*character);
        _lowestHealth = HealthOf(*character);
    }
}

void TutorialGoal::Update() {
    if (!_done && Met()) Done();
}

void TutorialGoal::OnTriggerEnter(engine::Collider& other) {
    if (_goal != Goal::reach || !isActiveAndEnabled() || _done) return;
    if (other.gameObject() && other.gameObject()->CompareTag("Player")) Done();
}

void TutorialGoal::Done() {
    if (_done) return;
    // Set before the event is raised, so a wired action that calls Done again returns at once.
    _done = true;
    SetEnabled(false);
    _onDone.Invoke();
}

// Hits are remembered in _down, so targets may fall one at a time and still count if isHit is
// cleared later.
bool TutorialGoal::TargetsDown() {
    bool all = true;
    for (size_t i = 0; i < _boards.size(); ++i) {
        const kits::rig::Target* target = _boards[i].get();
        if (target && target->isHit) _down[i] = true;
        // A target that is gone counts as down.
        all = all && (_down[i] || !target);
    }
    return all;
}

// The grenade's own blast spares props; on the training ground it tips the targets it bursts near, and
// only that counts: a target shot down with the rifle is not the lesson.
bool TutorialGoal::GrenadeBlasts() {
    // Refreshed while the grenade exists, because its position can no longer be read once it is
    // gone.
    if (const GrenadeScript* grenade = _grenade.get()) {
        _blastAt = grenade->transform()->position();
        return false;
    }
    if (_following) {
        // Gone: it burst where it was last seen.
        _following = false;
        bool all = true;
        // With _amount at 3, a target 2.5 metres from the burst tips and one at 4 metres stays up.
        // Marks from earlier blasts remain, so several grenades can clear the list together.
        for (size_t i = 0; i < _boards.size(); ++i) {
            kits::rig::Target* target = _boards[i].get();
            if (target && engine::Vector3::Distance(target->transform()->position(), _blastAt) <= _amount) {
                target->isHit = true;
                _down[i] = true;
            }
            all = all && (_down[i] || !target);
        }
        return all;
    }
    if (GrenadeScript* grenade = engine::FindObjectOfType<GrenadeScript>()) {
        _grenade = grenade;
        _following = true;
        _blastAt = grenade->transform()->position();
    }
    return false;
}

bool TutorialGoal::Met() {
    if (_goal == Goal::grenade) return GrenadeBlasts();
    const bool targets = TargetsDown();
    const Character* character = _character.get();
    if (_goal == Goal::box) return _box && _box->IsActive();
    // Knocking targets down needs no character, so that goal can still be met without one.
    if (!character) return _goal == Goal::targets && !_targets.empty() && targets;
    switch (_goal) {
    case Goal::look: {
        const engine::Vector3 forward = ViewForward(*character);
        // Adds up unsigned angles: 30 degrees right and 30 back make 60.
        _turned += engine::Vector3::Angle(_lastForward, forward);
        _lastForward = forward;
        return _turned >= _amount;
    }
    case Goal::move: {
        engine::Vector3 d = character->transform()->position() - _startPosition;
        // Height is dropped, so a jump or a climb adds no distance.
        d.y = 0;
        return d.magnitude() >= _amount;
    }
    case Goal::run: return character->IsRunning();
    case Goal::jump: return character->transform()->position().y - _startPosition.y >= _amount;
    case Goal::weapon: return WeaponCount(*character) > _startWeapons;
    case Goal::targets: return targets;
    case Goal::reload: return character->IsReloading();
    case Goal::aim: return character->IsAiming();
    // Falling from 100 to 70 sets the low mark to 70, and a later 80 meets the goal. Another hit
    // to 50 lowers the mark first, so then 51 is enough.
    case Goal::heal: {
        const int32_t health = HealthOf(*character);
        if (health < _lowestHealth) {
            _lowestHealth = health;
            _seen = true;
        }
        return _seen && health > _lowestHealth;
    }
    // Decided elsewhere: reach by the trigger, manual by a call to Done, the other two before this
    // switch.
    case Goal::reach:
    case Goal::manual:
    case Goal::grenade:
    case Goal::box: break;
    }
    return false;
}

} // namespace game
