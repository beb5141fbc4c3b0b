#pragma once
// The records written to the save files, one record per file. Member names and order are those
// inside the files; misspellings included.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/persistence/AccessoriesType.h"
#include "game/persistence/Guid.h"
#include "game/persistence/SaveMap.h"
#include "game/persistence/Uuid.h"

namespace game {

namespace detail {
// Records compare their floats exactly: a record read back must be the record that was written,
// not one within the engine's tolerance.
inline bool SameValue(engine::Vector2 a, engine::Vector2 b) { return a.x == b.x && a.y == b.y; }
inline bool SameValue(engine::Vector3 a, engine::Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool SameValue(engine::Quaternion a, engine::Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace detail

// A list member: empty optional when the file holds no list at all (absent), which is not the same
// as an empty list.
template <class T>
using SaveList = std::optional<std::vector<T>>;
// A dictionary member; absent like SaveList.
template <class K, class V>
using SaveDictionary = std::optional<SaveMap<K, V>>;

// "LevelsSystem": the highest opened level per episode.
struct LevelSaves {
    SaveDictionary<Guid, std::int32_t> OpenedLevels;
    bool operator==(const LevelSaves&) const = default;
};

// Checkpoint progress of one level.
struct PlayerScore {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
    std::int32_t DestinationPoint = 0;
    std::int32_t Health = 0;
    SaveList<Guid> PlayerWeapons;
    bool IsEnded = false;
    std::int32_t LastActiveWeapon = 0;
    bool operator==(const PlayerScore& o) const {
        return detail::SameValue(Position, o.Position) && detail::SameValue(Rotation, o.Rotation) &&
               DestinationPoint == o.DestinationPoint && Health == o.Health && PlayerWeapons == o.PlayerWeapons &&
               IsEnded == o.IsEnded && LastActiveWeapon == o.LastActiveWeapon;
    }
};

struct SceneData {
    PlayerScore PlayerPositionData;
    bool operator==(const SceneData&) const = default;
};

// Saved state of one changeable scene object, keyed by the standard UUID written in the scene.
struct ChangableObjectData {
    Uuid ID;
    bool State = false;
    bool operator==(const ChangableObjectData&) const = default;
};

// A level's file, named by the level's Guid text.
struct EpisodeData {
    SaveDictionary<Guid, SceneData> ScenesData;
    SaveList<ChangableObjectData> SceneChangableEnvironment;
    bool operator==(const EpisodeData&) const = default;
};

// Anchored position of each adjustable on-screen control.
struct ButtonsPositionsStruct {
    engine::Vector2 FireButton1;
    engine::Vector2 FireButton2;
    engine::Vector2 consumablesButton1;
    engine::Vector2 AIMButton;
    engine::Vector2 ReloadButton;
    engine::Vector2 InteractButton;
    engine::Vector2 consumablesButton2;
    engine::Vector2 NextWeaponButton;
    engine::Vector2 WeaponStats;
    engine::Vector2 HealthBar;
    bool operator==(const ButtonsPositionsStruct& o) const {
        using detail::SameValue;
        return SameValue(FireButton1, o.FireButton1) && SameValue(FireButton2, o.FireButton2) &&
               SameValue(consumablesButton1, o.consumablesButton1) && SameValue(AIMButton, o.AIMButton) &&
               SameValue(ReloadButton, o.ReloadButton) && SameValue(InteractButton, o.InteractButton) &&
               SameValue(consumablesButton2, o.consumablesButton2) && SameValue(NextWeaponButton, o.NextWeaponButton) &&
               SameValue(WeaponStats, o.WeaponStats) && SameValue(HealthBar, o.HealthBar);
    }
};

// "PlayerSettings".
struct GlobalPlayerSettingsData {
    float Sensitivity = 0;
    float SoundVolume = 0;
    bool IsSoundOn = false;
    std::optional<ButtonsPositionsStruct> ButtonsPositions;
    bool IsLeftHandMain = false;
    bool operator==(const GlobalPlayerSettingsData&) const = default;
};

// One owned weapon; both maps stay absent until its first attachment purchase.
struct PlayerWeaponData {
    Guid Weapon;
    SaveDictionary<AccessoriesType, std::int32_t> ActiveAttachmentsIndex;
    SaveDictionary<AccessoriesType, SaveList<std::int32_t>> BuyedAttachmentsAccessoriess;
    bool operator==(const PlayerWeaponData&) const = default;
};

// Written as PlayerAmmunition+PlayerBackpack.
struct PlayerBackpack {
    SaveList<Guid> BuyedBackpacks;
    Guid CurrentBackpack;
    SaveDictionary<Guid, std::int32_t> BackPackItems;
    bool operator==(const PlayerBackpack&) const = default;
};

// Written as PlayerAmmunition+PlayerAmmunitionClothes.
struct PlayerAmmunitionClothes {
    SaveDictionary<Guid, std::int32_t> BuyedBoots;
    Guid CurrentBoots;
    SaveDictionary<Guid, std::int32_t> BuyedBodyArmor;
    Guid CurrentBodyArmor;
    bool operator==(const PlayerAmmunitionClothes&) const = default;
};

// Written as PlayerAmmunition+PlayerAmmunitionData.
struct PlayerAmmunitionData {
    SaveDictionary<Guid, std::int32_t> Grenades;
    Guid Grenade;
    SaveDictionary<Guid, std::int32_t> AIDsPacks;
    Guid AIDPack;
    SaveList<Guid> BuyedKnifes;
    Guid CurrentKnife;
    game::PlayerBackpack PlayerBackpack;
    PlayerAmmunitionClothes PlayerAmmunationClothes;
    bool operator==(const PlayerAmmunitionData&) const = default;
};

// "AllPlayerData": the whole player profile.
struct PlayerInventory {
    SaveList<PlayerWeaponData> PlayerWeapons;
    SaveList<Guid> PlayerSelectedWeapons;
    PlayerAmmunitionData AmmunitionData;
    std::int32_t Money = 0;
    bool TutorialState = false;
    bool operator==(const PlayerInventory&) const = default;
};

} // namespace game
