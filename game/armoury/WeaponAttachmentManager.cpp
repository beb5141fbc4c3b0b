#include "game/armoury/WeaponAttachmentManager.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "kits/rig/Weapon.h"

namespace game {

namespace {

// Switches every item of the list off and the one at index on; null (all off) for an index outside
// the list or a missing item. An empty list changes nothing.
template <class T>
T* SelectOne(const std::vector<engine::Ref<T>>& list, int index, bool& changed) {
    changed = !list.empty();
    if (list.empty()) return nullptr;
    for (const engine::Ref<T>& item : list)
        if (T* t = item.get()) t->gameObject()->SetActive(false);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    T* chosen = list[static_cast<size_t>(index)].get();
    if (chosen) chosen->gameObject()->SetActive(true);
    return chosen;
}

template <class T>
void Choose(const std::vector<engine::Ref<T>>& list, std::int32_t& index, bool random, engine::Ref<T>& inUse) {
    if (random) index = engine::Random::Range(0, static_cast<int>(list.size()));
    bool changed = false;
    T* chosen = SelectOne(list, index, changed);
    if (changed) inUse = chosen;
}

template <class T>
void Collect(const engine::GameObject& weapon, std::vector<engine::Ref<T>>& list, const T* except = nullptr) {
    list.clear();
    for (T* t : weapon.GetComponentsInChildren<T>(true))
        if (t != except) list.emplace_back(t);
}

} // namespace

void WeaponAttachmentManager::Awake() {
    // A kit copied under a weapon serves that weapon, whose own sight is the built-in one.
    if (auto* weapon = GetComponentInParent<kits::rig::Weapon>()) {
        weapon->attachmentManager = this;
        if (!scopeDefaultBehaviour) scopeDefaultBehaviour = weapon->scope.get();
    }
    Init();
}

void WeaponAttachmentManager::Init() {
    if (scopeIndexRandom) scopeIndex = engine::Random::Range(scopeIndexFirst, static_cast<int>(scopeArray.size()));
    bool changed = false;
    kits::rig::ScopeBehaviour* scope = SelectOne(scopeArray, scopeIndex, changed);
    if (scope) {
        scopeBehaviour = scope;
    } else {
        scopeBehaviour = scopeDefaultBehaviour.get();
        if (kits::rig::ScopeBehaviour* sight = scopeDefaultBehaviour.get())
            sight->gameObject()->SetActive(scopeDefaultShow);
    }
    Choose(muzzleArray, muzzleIndex, muzzleIndexRandom, muzzleBehaviour);
    Choose(laserArray, laserIndex, laserIndexRandom, laserBehaviour);
    Choose(gripArray, gripIndex, gripIndexRandom, gripBehaviour);
    Choose(magazineArray, magazineIndex, magazineIndexRandom, magazineBehaviour);
}

void WeaponAttachmentManager::SetAttachments(
    const SaveDictionary<AccessoriesType, std::int32_t>& activeAttachmentsIndex) {
    scopeIndex = muzzleIndex = laserIndex = gripIndex = 0;
    if (activeAttachmentsIndex) {
        for (const auto& [type, index] : *activeAttachmentsIndex) {
            switch (type) {
            case AccessoriesType::Scope: scopeIndex = index; break;
            case AccessoriesType::Muzzle: muzzleIndex = index; break;
            case AccessoriesType::Laser: laserIndex = index; break;
            case AccessoriesType::Grip: gripIndex = index; break;
            default: break; // kinds this weapon does not know
            }
        }
    }
    Init();
}

void WeaponAttachmentManager::CollectAttachments() {
    const engine::GameObject& weapon = *gameObject();
    // The built-in sight is the fallback, not a choice of the list.
    Collect<kits::rig::ScopeBehaviour>(weapon, scopeArray, scopeDefaultBehaviour.get());
    Collect(weapon, gripArray);
    Collect(weapon, muzzleArray);
    Collect(weapon, laserArray);
}

} // namespace game
