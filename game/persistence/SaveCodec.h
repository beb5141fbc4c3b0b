#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/persistence/NrbfReader.h"
#include "game/persistence/RecordLayout.h"

namespace game {

// Encodes save records as MS-NRBF streams laid out as the .NET serialiser lays them out, and
// decodes any valid stream holding them. Each record type maps to the classes the serialiser uses
// for it: records and math types as class records of the game's library, lists and dictionaries
// as the runtime's generic List and Dictionary (with their items, pairs and comparers), the
// standard UUID as System.Guid, an attachment kind as an enumeration record.
class SaveCodec {
public:
    // The library every game class of a save file belongs to.
    static constexpr std::string_view kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    template <class T>
    static std::vector<std::uint8_t> Encode(const T& record);
    // False with the reason and byte offset when the stream is damaged or holds something else.
    template <class T>
    static bool Decode(std::span<const std::uint8_t> bytes, T& out, nrbf::ReadError& error);

    // Any record type at the root, chosen by the root's class name.
    static std::vector<std::uint8_t> EncodeAny(const AnySaveRecord& record);
    static bool DecodeAny(std::span<const std::uint8_t> bytes, AnySaveRecord& out, nrbf::ReadError& error);

    // Whether a class (canonical name, see nrbf::CanonicalTypeName) can occur in a save file.
    static bool IsKnownClass(std::string_view canonicalName);
    // Whether a class of a name IsKnownClass refuses has exactly the members of a math value type
    // (names and primitive types), which are read whatever their class name.
    static bool IsKnownShape(const nrbf::ClassMetadata& meta);

    // HashSize the runtime's Dictionary reports after count additions to an empty one.
    static std::int32_t HashSizeFor(std::size_t count);
};

#define GAME_SAVE_CODEC_EXTERN(T)                                             \
    extern template std::vector<std::uint8_t> SaveCodec::Encode<T>(const T&); \
    extern template bool SaveCodec::Decode<T>(std::span<const std::uint8_t>, T&, nrbf::ReadError&);
GAME_SAVE_CODEC_EXTERN(LevelSaves)
GAME_SAVE_CODEC_EXTERN(EpisodeData)
GAME_SAVE_CODEC_EXTERN(SceneData)
GAME_SAVE_CODEC_EXTERN(PlayerScore)
GAME_SAVE_CODEC_EXTERN(ChangableObjectData)
GAME_SAVE_CODEC_EXTERN(GlobalPlayerSettingsData)
GAME_SAVE_CODEC_EXTERN(ButtonsPositionsStruct)
GAME_SAVE_CODEC_EXTERN(PlayerInventory)
GAME_SAVE_CODEC_EXTERN(PlayerWeaponData)
GAME_SAVE_CODEC_EXTERN(PlayerAmmunitionData)
GAME_SAVE_CODEC_EXTERN(PlayerBackpack)
GAME_SAVE_CODEC_EXTERN(PlayerAmmunitionClothes)
GAME_SAVE_CODEC_EXTERN(Guid)
GAME_SAVE_CODEC_EXTERN(engine::Vector2)
GAME_SAVE_CODEC_EXTERN(engine::Vector3)
GAME_SAVE_CODEC_EXTERN(engine::Vector3Int)
GAME_SAVE_CODEC_EXTERN(engine::Quaternion)
#undef GAME_SAVE_CODEC_EXTERN

} // namespace game
