/*
 * Ties each save record type to a compile-time tuple of written names and member pointers.
 * ForEachField walks such a tuple over a live record, and the SaveRecordType concept lets
 * SaveCodec pick its general record codec for the types that have one. Order and spelling are part
 * of the file format: the order sets the bytes written, and reading matches members by exact name.
 * A member added to a table becomes required on reading, so files without it are refused.
 */
#pragma once
// Names and order of every member of every save record, as written inside the files. The file
// codec and savetool's JSON both walk these tables, so the two can never disagree.
#include <string_view>
#include <tuple>
#include <variant>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "game/persistence/SaveRecords.h"

namespace game {

// The name is a view, so it has to point at text that lives as long as the table, as the string
// literals below do.
template <class R, class M>
struct RecordField {
    std::string_view name;
    M R::*member;
};
// Takes the record and member types from the pointer, so a table entry needs just the name and the
// pointer.
template <class R, class M>
RecordField(std::string_view, M R::*) -> RecordField<R, M>;

// kClassName: class name inside the files; kRecordName: the record's own name (savetool's "type");
// kFields: the members in written order; kAnyClassName (optional): read by its members alone.
template <class T>
struct RecordLayout;

// The primary template is declared without a body, so a type that has no layout makes this false
// instead of an error. A layout must be visible before the first test of its type.
template <class T>
concept SaveRecordType = requires {
    RecordLayout<T>::kFields;
};

// Calls f(name, member) for each member of record, in written order.
template <class R, class F>
void ForEachField(R& record, F&& f) {
    // The comma fold runs left to right, which is what gives the written order. A const record
    // uses the same table, because const is stripped for the lookup, and its members then reach f
    // as const.
    std::apply([&](const auto&... field) { (f(field.name, record.*(field.member)), ...); },
               RecordLayout<std::remove_const_t<R>>::kFields);
}

// Written as a class of the game's library. It is separate from Uuid, which SaveCodec writes as
// System.Guid, and its class name must match on reading because kAnyClassName is absent.
template <>
struct RecordLayout<Guid> {
    static constexpr std::string_view kClassName = "Guid";
    static constexpr std::string_view kRecordName = "Guid";
    static constexpr auto kFields =
        std::tuple{RecordField{"m_Value0", &Guid::m_Value0}, RecordField{"m_Value1", &Guid::m_Value1},
                   RecordField{"m_Value2", &Guid::m_Value2}, RecordField{"m_Value3", &Guid::m_Value3}};
};

// The four math value types travel as plain class records with exactly these members. They are
// written under these names but read under any class and library name other writers give them
// (Vec3, Engine.Float3 ...), as long as the members and their primitive types are these.
template <>
struct RecordLayout<engine::Vector3> {
    static constexpr std::string_view kClassName = "Vector3";
    static constexpr std::string_view kRecordName = "Vector3";
    // Makes SaveCodec check the members in place of the class name. A class under a foreign name
    // passes the reader's shape test with exactly x, y and z of these types, so a fourth member
    // gets it refused.
    static constexpr bool kAnyClassName = true;
    static constexpr auto kFields =
        std::tuple{RecordField{"x", &engine::Vector3::x}, RecordField{"y", &engine::Vector3::y},
                   RecordField{"z", &engine::Vector3::z}};
};
// Same member names as Vector3, so under a foreign class name the primitive types of x, y and z
// are what can tell the two apart.
template <>
struct RecordLayout<engine::Vector3Int> {
    static constexpr std::string_view kClassName = "Vector3Int";
    static constexpr std::string_view kRecordName = "Vector3Int";
    static constexpr bool kAnyClassName = true;
    static constexpr auto kFields =
        std::tuple{RecordField{"x", &engine::Vector3Int::x}, RecordField{"y", &engine::Vector3Int::y},
                   RecordField{"z", &engine::Vector3Int::z}};
};
// w is written last. The order matters for the bytes written, while reading finds the members by
// name and accepts them in another order.
template <>
struct RecordLayout<engine::Quaternion> {
    static constexpr std::string_view kClassName = "Quaternion";
    static constexpr std::string_view kRecordName = "Quaternion";
    static constexpr bool kAnyClassName = true;
    static constexpr auto kFields =
        std::tuple{RecordField{"x", &engine::Quaternion::x}, RecordField{"y", &engine::Quaternion::y},
                   RecordField{"z", &engine::Quaternion::z}, RecordField{"w", &engine::Quaternion::w}};
};
// A class with x, y and z does not pass for this one, since the shape test wants the same number
// of members: three against two.
template <>
struct RecordLayout<engine::Vector2> {
    static constexpr std::string_view kClassName = "Vector2";
    static constexpr std::string_view kRecordName = "Vector2";
    static constexpr bool kAnyClassName = true;
    static constexpr auto kFields =
        std::tuple{RecordField{"x", &engine::Vector2::x}, RecordField{"y", &engine::Vector2::y}};
};

template <>
struct RecordLayout<LevelSaves> {
    static constexpr std::string_view kClassName = "LevelSaves";
    static constexpr std::string_view kRecordName = "LevelSaves";
    static constexpr auto kFields = std::tuple{RecordField{"OpenedLevels", &LevelSaves::OpenedLevels}};
};

// The spelling Changable is part of the file format. Changing it in the string would make existing
// files fail with an unknown member.
template <>
struct RecordLayout<EpisodeData> {
    static constexpr std::string_view kClassName = "EpisodeData";
    static constexpr std::string_view kRecordName = "EpisodeData";
    static constexpr auto kFields =
        std::tuple{RecordField{"ScenesData", &EpisodeData::ScenesData},
                   RecordField{"SceneChangableEnvironment", &EpisodeData::SceneChangableEnvironment}};
};

template <>
struct RecordLayout<SceneData> {
    static constexpr std::string_view kClassName = "SceneData";
    static constexpr std::string_view kRecordName = "SceneData";
    static constexpr auto kFields = std::tuple{RecordField{"PlayerPositionData", &SceneData::PlayerPositionData}};
};

// All seven members must be present on reading, in whatever order; one that is missing, repeated
// or not listed here fails the whole record.
template <>
struct RecordLayout<PlayerScore> {
    static constexpr std::string_view kClassName = "PlayerScore";
    static constexpr std::string_view kRecordName = "PlayerScore";
    static constexpr auto kFields = std::tuple{RecordField{"Position", &PlayerScore::Position},
                                               RecordField{"Rotation", &PlayerScore::Rotation},
                                               RecordField{"DestinationPoint", &PlayerScore::DestinationPoint},
                                               RecordField{"Health", &PlayerScore::Health},
                                               RecordField{"PlayerWeapons", &PlayerScore::PlayerWeapons},
                                               RecordField{"IsEnded", &PlayerScore::IsEnded},
                                               RecordField{"LastActiveWeapon", &PlayerScore::LastActiveWeapon}};
};

template <>
struct RecordLayout<ChangableObjectData> {
    static constexpr std::string_view kClassName = "ChangableObjectData";
    static constexpr std::string_view kRecordName = "ChangableObjectData";
    static constexpr auto kFields =
        std::tuple{RecordField{"ID", &ChangableObjectData::ID}, RecordField{"State", &ChangableObjectData::State}};
};

// ButtonsPositions is written between IsSoundOn and IsLeftHandMain. Moving an entry changes the
// bytes of new files but not the reading of old ones.
template <>
struct RecordLayout<GlobalPlayerSettingsData> {
    static constexpr std::string_view kClassName = "GlobalPlayerSettingsData";
    static constexpr std::string_view kRecordName = "GlobalPlayerSettingsData";
    static constexpr auto kFields =
        std::tuple{RecordField{"Sensitivity", &GlobalPlayerSettingsData::Sensitivity},
                   RecordField{"SoundVolume", &GlobalPlayerSettingsData::SoundVolume},
                   RecordField{"IsSoundOn", &GlobalPlayerSettingsData::IsSoundOn},
                   RecordField{"ButtonsPositions", &GlobalPlayerSettingsData::ButtonsPositions},
                   RecordField{"IsLeftHandMain", &GlobalPlayerSettingsData::IsLeftHandMain}};
};

template <>
struct RecordLayout<ButtonsPositionsStruct> {
    using B = ButtonsPositionsStruct;
    static constexpr std::string_view kClassName = "ButtonsPositionsStruct";
    static constexpr std::string_view kRecordName = "ButtonsPositionsStruct";
    // Names are compared with their case, so the two consumables entries keep their small first
    // letter. They are not neighbours in the written order: consumablesButton2 comes after
    // InteractButton.
    static constexpr auto kFields = std::tuple{RecordField{"FireButton1", &B::FireButton1},
                                               RecordField{"FireButton2", &B::FireButton2},
                                               RecordField{"consumablesButton1", &B::consumablesButton1},
                                               RecordField{"AIMButton", &B::AIMButton},
                                               RecordField{"ReloadButton", &B::ReloadButton},
                                               RecordField{"InteractButton", &B::InteractButton},
                                               RecordField{"consumablesButton2", &B::consumablesButton2},
                                               RecordField{"NextWeaponButton", &B::NextWeaponButton},
                                               RecordField{"WeaponStats", &B::WeaponStats},
                                               RecordField{"HealthBar", &B::HealthBar}};
};

template <>
struct RecordLayout<PlayerInventory> {
    static constexpr std::string_view kClassName = "PlayerInventory";
    static constexpr std::string_view kRecordName = "PlayerInventory";
    static constexpr auto kFields = std::tuple{
        RecordField{"PlayerWeapons", &PlayerInventory::PlayerWeapons},
        RecordField{"PlayerSelectedWeapons", &PlayerInventory::PlayerSelectedWeapons},
        RecordField{"AmmunitionData", &PlayerInventory::AmmunitionData}, RecordField{"Money", &PlayerInventory::Money},
        RecordField{"TutorialState", &PlayerInventory::TutorialState}};
};

template <>
struct RecordLayout<PlayerWeaponData> {
    static constexpr std::string_view kClassName = "PlayerWeaponData";
    static constexpr std::string_view kRecordName = "PlayerWeaponData";
    // The strings repeat the C++ member names to the letter, doubled s included, and the strings
    // are what files are matched against.
    static constexpr auto kFields =
        std::tuple{RecordField{"Weapon", &PlayerWeaponData::Weapon},
                   RecordField{"ActiveAttachmentsIndex", &PlayerWeaponData::ActiveAttachmentsIndex},
                   RecordField{"BuyedAttachmentsAccessoriess", &PlayerWeaponData::BuyedAttachmentsAccessoriess}};
};

template <>
struct RecordLayout<PlayerAmmunitionData> {
    using A = PlayerAmmunitionData;
    // The plus sign is how .NET spells a nested type, here PlayerAmmunitionData inside
    // PlayerAmmunition. Files carry this full name, while kRecordName without the outer type
    // starts the path in error messages.
    static constexpr std::string_view kClassName = "PlayerAmmunition+PlayerAmmunitionData";
    static constexpr std::string_view kRecordName = "PlayerAmmunitionData";
    // The last entry is spelled Ammunation, unlike the class PlayerAmmunitionClothes; a file must
    // use this member name.
    static constexpr auto kFields = std::tuple{RecordField{"Grenades", &A::Grenades},
                                               RecordField{"Grenade", &A::Grenade},
                                               RecordField{"AIDsPacks", &A::AIDsPacks},
                                               RecordField{"AIDPack", &A::AIDPack},
                                               RecordField{"BuyedKnifes", &A::BuyedKnifes},
                                               RecordField{"CurrentKnife", &A::CurrentKnife},
                                               RecordField{"PlayerBackpack", &A::PlayerBackpack},
                                               RecordField{"PlayerAmmunationClothes", &A::PlayerAmmunationClothes}};
};

template <>
struct RecordLayout<PlayerBackpack> {
    static constexpr std::string_view kClassName = "PlayerAmmunition+PlayerBackpack";
    static constexpr std::string_view kRecordName = "PlayerBackpack";
    // BackPackItems has a capital P in the middle, unlike the two names before it, and matching is
    // case-sensitive.
    static constexpr auto kFields = std::tuple{RecordField{"BuyedBackpacks", &PlayerBackpack::BuyedBackpacks},
                                               RecordField{"CurrentBackpack", &PlayerBackpack::CurrentBackpack},
                                               RecordField{"BackPackItems", &PlayerBackpack::BackPackItems}};
};

template <>
struct RecordLayout<PlayerAmmunitionClothes> {
    using C = PlayerAmmunitionClothes;
    // The outer type belongs to the written name here too, so a rename of the C++ types must leave
    // this string as it is.
    static constexpr std::string_view kClassName = "PlayerAmmunition+PlayerAmmunitionClothes";
    static constexpr std::string_view kRecordName = "PlayerAmmunitionClothes";
    static constexpr auto kFields = std::tuple{
        RecordField{"BuyedBoots", &C::BuyedBoots}, RecordField{"CurrentBoots", &C::CurrentBoots},
        RecordField{"BuyedBodyArmor", &C::BuyedBodyArmor}, RecordField{"CurrentBodyArmor", &C::CurrentBodyArmor}};
};

// Every record type that may stand at the root of a save file.
using AnySaveRecord = std::variant<LevelSaves, EpisodeData, SceneData, PlayerScore, ChangableObjectData,
                                   GlobalPlayerSettingsData, ButtonsPositionsStruct, PlayerInventory, PlayerWeaponData,
                                   PlayerAmmunitionData, PlayerBackpack, PlayerAmmunitionClothes, Guid>;

} // namespace game
