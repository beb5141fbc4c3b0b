/*
 * Points the platform's persistent data path at a new temporary directory for each test, so code
 * under test saves there, and supplies records to save, load and compare. The record builders are
 * static functions that build a new value on each call, so a test may change its copy without
 * touching another's. The process-wide data path is the state that outlives a call, and the
 * fixture sets it before the test body and resets it afterwards.
 */
#pragma once
// Shared by the persistence tests: a temporary data directory, file helpers and sample records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/persistence/SaveRecords.h"

namespace game::testing {

inline Guid G(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) { return Guid{a, b, c, d}; }

// EXPECT is used because ASSERT needs a function returning void. Malformed text therefore fails
// the test but still yields a default Uuid, and the caller runs on.
inline Uuid U(const char* text) {
    auto u = Uuid::Parse(text);
    EXPECT_TRUE(u.has_value()) << text;
    return u.value_or(Uuid{});
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    // Binary mode and the stream-buffer iterators keep each byte as it is, whitespace and line
    // ends included. A file that cannot be opened gives an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncation drops the old content, so a shorter write leaves no tail of the earlier file. The
    // parent directory must already exist.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(STRIKE_SOURCE_DIR) / "game/persistence/tests/golden" / name;
}

// A fresh private data directory per test.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and dir_ is taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "strike_saves_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Platform::SetPersistentDataPath(dir_.string());
    }
    // A fixture whose saves run on another thread must let them finish before calling this, as
    // SaveWriterTest does with WaitForAll. Otherwise a late write could meet a reset path or a
    // removed directory.
    void TearDown() override {
        engine::Platform::Reset();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Only joins the path and creates nothing; the name needs its extension, as in
    // "LevelsSystem.sdf".
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted to let tests compare
        // them with a fixed list. Unexpected leftovers are listed too, and make such a comparison
        // fail.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// The values of the golden files (see golden/Generate.cs), record for record.
struct GoldenRecords {
    // The last two parts have their top bit set, so they only survive if handled as full unsigned
    // 32-bit values.
    static Guid Episode1() { return G(0x1A2B3C4D, 0x00000001, 0xFFFFFFFF, 0x80000000); }
    static Guid Pistol() { return G(0x11111111, 0x22222222, 0x33333333, 0x44444444); }
    static Guid Rifle() { return G(0xA0000001, 0, 0, 1); }
    static Guid Smg() { return G(0xA0000002, 0, 0, 2); }
    static Guid Frag() { return G(0xB0000001, 9, 9, 9); }
    static Guid Medkit() { return G(0xC0000001, 8, 8, 8); }

    static LevelSaves Levels() {
        // Includes a negative number, so the sign of a map value is exercised too.
        return LevelSaves{SaveMap<Guid, std::int32_t>{{Episode1(), 3}, {G(10, 0, 255, 4096), 1}, {G(7, 7, 7, 7), -2}}};
    }
    // Holds a map with no entries, whereas LevelsAbsent gives no map at all. Keep the two
    // distinct, since they are separate cases for the save format.
    static LevelSaves LevelsEmpty() { return LevelSaves{SaveMap<Guid, std::int32_t>{}}; }
    static LevelSaves LevelsAbsent() { return LevelSaves{}; }

    static PlayerScore Score() {
        PlayerScore s;
        s.Position = {-12.5f, 0.25f, 1024.0f};
        // Unit length: 0.6 squared plus 0.8 squared is 0.36 + 0.64 = 1.
        s.Rotation = {0.0f, 0.6f, 0.0f, -0.8f};
        s.DestinationPoint = 4;
        s.Health = 73;
        s.PlayerWeapons = std::vector<Guid>{G(1, 2, 3, 4), G(5, 6, 7, 8)};
        s.IsEnded = true;
        s.LastActiveWeapon = 1;
        return s;
    }
    static EpisodeData Episode() {
        EpisodeData e;
        e.ScenesData = SaveMap<Guid, SceneData>{{G(0xDEADBEEF, 2, 3, 4), SceneData{Score()}}};
        // The sixteen bytes of the first id all differ, so swapping or reversing any group of them
        // changes the value.
        e.SceneChangableEnvironment =
            std::vector<ChangableObjectData>{{U("00112233-4455-6677-8899-aabbccddeeff"), true},
                                             {U("f81d4fae-7dec-11d0-a765-00a0c91e6bf6"), false},
                                             {Uuid{}, true}};
        return e;
    }
    static EpisodeData EpisodeFresh() {
        // Fields not assigned here keep PlayerScore's defaults, so a changed default changes this
        // record as well.
        PlayerScore s;
        s.Rotation = {0, 0, 0, 1};
        s.Health = 100;
        s.PlayerWeapons = std::vector<Guid>{};
        EpisodeData e;
        e.ScenesData = SaveMap<Guid, SceneData>{{G(0xDEADBEEF, 2, 3, 4), SceneData{s}}};
        e.SceneChangableEnvironment = std::vector<ChangableObjectData>{};
        return e;
    }

    static ButtonsPositionsStruct Layout() {
        // Ten points given by position, all of one shape: reordering the struct's fields would
        // still compile but move values to other buttons.
        return ButtonsPositionsStruct{{-220.0f, 180.0f},  {220.0f, 180.0f}, {-96.5f, 40.0f}, {-300.0f, 60.0f},
                                      {-150.0f, 300.75f}, {0.0f, 250.0f},   {96.5f, 40.0f},  {-40.0f, -0.5f},
                                      {310.0f, -60.0f},   {0.1f, -1e3f}};
    }
    static GlobalPlayerSettingsData Settings() { return GlobalPlayerSettingsData{3.7f, 0.35f, true, Layout(), true}; }
    static GlobalPlayerSettingsData SettingsNoLayout() {
        return GlobalPlayerSettingsData{5.0f, 1.0f, true, std::nullopt, false};
    }

    static PlayerInventory Inventory() {
        PlayerInventory p;
        // Each number in the first map also occurs in the list under the same accessory: 2 in {0,
        // 2} for Scope, 0 in {0} for Laser.
        PlayerWeaponData rifle{
            Rifle(), SaveMap<AccessoriesType, std::int32_t>{{AccessoriesType::Scope, 2}, {AccessoriesType::Laser, 0}},
            SaveMap<AccessoriesType, SaveList<std::int32_t>>{{AccessoriesType::Scope, std::vector<std::int32_t>{0, 2}},
                                                             {AccessoriesType::Laser, std::vector<std::int32_t>{0}}}};
        // Puts an empty list (Grip) beside an absent one (Muzzle) in a single map, so a codec that
        // merges the two cases is noticed.
        PlayerWeaponData smg{
            Smg(), SaveMap<AccessoriesType, std::int32_t>{},
            SaveMap<AccessoriesType, SaveList<std::int32_t>>{{AccessoriesType::Grip, std::vector<std::int32_t>{}},
                                                             {AccessoriesType::Muzzle, std::nullopt}}};
        p.PlayerWeapons = std::vector<PlayerWeaponData>{PlayerWeaponData{Pistol(), {}, {}}, rifle, smg};
        p.PlayerSelectedWeapons = std::vector<Guid>{Pistol(), Rifle()};
        p.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{Frag(), 3}};
        p.AmmunitionData.Grenade = Frag();
        p.AmmunitionData.AIDsPacks = SaveMap<Guid, std::int32_t>{{Medkit(), 2}};
        p.AmmunitionData.AIDPack = Medkit();
        p.AmmunitionData.BuyedKnifes = std::vector<Guid>{};
        p.Money = 12345;
        p.TutorialState = false;
        return p;
    }
    // Fills the backpack and clothes that Inventory leaves at their defaults. The writer tests
    // save Inventory first and this one over it, so the two must stay different for a stale file
    // to be noticed.
    static PlayerInventory InventoryFull() {
        PlayerInventory p;
        p.PlayerWeapons = std::vector<PlayerWeaponData>{};
        p.PlayerSelectedWeapons = std::vector<Guid>{};
        auto& a = p.AmmunitionData;
        a.Grenades = SaveMap<Guid, std::int32_t>{};
        a.Grenade = Frag();
        a.AIDsPacks = SaveMap<Guid, std::int32_t>{};
        a.AIDPack = Medkit();
        a.BuyedKnifes = std::vector<Guid>{G(1, 0, 0, 0)};
        a.CurrentKnife = G(1, 0, 0, 0);
        a.PlayerBackpack.BuyedBackpacks = std::vector<Guid>{G(2, 0, 0, 0), G(2, 0, 0, 1)};
        a.PlayerBackpack.CurrentBackpack = G(2, 0, 0, 1);
        // The count of 0 is still an entry and must not be dropped.
        a.PlayerBackpack.BackPackItems = SaveMap<Guid, std::int32_t>{{Frag(), 1}, {Medkit(), 0}};
        a.PlayerAmmunationClothes.BuyedBoots = SaveMap<Guid, std::int32_t>{{G(3, 0, 0, 0), 1}};
        a.PlayerAmmunationClothes.CurrentBoots = G(3, 0, 0, 0);
        // 2147483647 is the largest 32-bit signed value; one more would overflow.
        a.PlayerAmmunationClothes.BuyedBodyArmor = SaveMap<Guid, std::int32_t>{{G(4, 0, 0, 0), 2147483647}};
        a.PlayerAmmunationClothes.CurrentBodyArmor = G(4, 0, 0, 0);
        p.Money = -50;
        p.TutorialState = true;
        return p;
    }
    // Grown in play: spare list capacity, a dictionary slot reused after a removal.
    static PlayerInventory InventoryGrown() {
        PlayerInventory p;
        p.PlayerWeapons = std::vector<PlayerWeaponData>{PlayerWeaponData{Pistol(), {}, {}}};
        // A C# List that grows by itself goes from capacity 4 to 8, so five entries leave three
        // spare slots. Only the five real ones belong in the record.
        p.PlayerSelectedWeapons =
            std::vector<Guid>{G(1, 1, 1, 1), G(2, 2, 2, 2), G(3, 3, 3, 3), G(4, 4, 4, 4), G(5, 5, 5, 5)};
        // The order 1, 4, 3 is deliberate: 4 stands in the middle, in the reused slot, so do not
        // sort the entries.
        p.AmmunitionData.Grenades =
            SaveMap<Guid, std::int32_t>{{G(1, 0, 0, 0), 1}, {G(4, 0, 0, 0), 4}, {G(3, 0, 0, 0), 3}};
        p.AmmunitionData.Grenade = G(4, 0, 0, 0);
        p.Money = 7;
        p.TutorialState = true;
        return p;
    }
};

} // namespace game::testing
