#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveStream.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/tests/SaveTestSupport.h"

namespace game {
namespace {

using testing::DataDirTest;
using testing::G;
using testing::GoldenRecords;
using testing::U;

// Rich and sparse values of every record type: nested records, vectors and quaternions, negative
// numbers, empty and absent lists and dictionaries, an empty optional layout.
template <class T>
std::vector<T> Samples();

template <>
std::vector<LevelSaves> Samples() {
    return {GoldenRecords::Levels(), GoldenRecords::LevelsEmpty(), GoldenRecords::LevelsAbsent()};
}
template <>
std::vector<EpisodeData> Samples() {
    return {GoldenRecords::Episode(), GoldenRecords::EpisodeFresh(), EpisodeData{}};
}
template <>
std::vector<SceneData> Samples() {
    return {SceneData{GoldenRecords::Score()}, SceneData{}};
}
template <>
std::vector<PlayerScore> Samples() {
    PlayerScore extreme = GoldenRecords::Score();
    extreme.Position = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::denorm_min(),
                        -std::numeric_limits<float>::infinity()};
    extreme.Rotation = {-1.0f, 0.0f, 0.0f, 0.0f};
    extreme.DestinationPoint = std::numeric_limits<std::int32_t>::min();
    extreme.Health = -1;
    extreme.LastActiveWeapon = std::numeric_limits<std::int32_t>::max();
    return {GoldenRecords::Score(), extreme, PlayerScore{}};
}
template <>
std::vector<ChangableObjectData> Samples() {
    return {{U("f81d4fae-7dec-11d0-a765-00a0c91e6bf6"), true}, {Uuid{}, false}};
}
template <>
std::vector<GlobalPlayerSettingsData> Samples() {
    return {GoldenRecords::Settings(), GoldenRecords::SettingsNoLayout(),
            GlobalPlayerSettingsData{-0.5f, 0, false, ButtonsPositionsStruct{}, true}};
}
template <>
std::vector<ButtonsPositionsStruct> Samples() {
    return {GoldenRecords::Layout(), ButtonsPositionsStruct{}};
}
template <>
std::vector<PlayerInventory> Samples() {
    return {GoldenRecords::Inventory(), GoldenRecords::InventoryFull(), GoldenRecords::InventoryGrown(),
            PlayerInventory{}};
}
template <>
std::vector<PlayerWeaponData> Samples() {
    return {(*GoldenRecords::Inventory().PlayerWeapons)[1], (*GoldenRecords::Inventory().PlayerWeapons)[2],
            PlayerWeaponData{}};
}
template <>
std::vector<PlayerAmmunitionData> Samples() {
    return {GoldenRecords::Inventory().AmmunitionData, GoldenRecords::InventoryFull().AmmunitionData,
            PlayerAmmunitionData{}};
}
template <>
std::vector<PlayerBackpack> Samples() {
    return {GoldenRecords::InventoryFull().AmmunitionData.PlayerBackpack, PlayerBackpack{}};
}
template <>
std::vector<PlayerAmmunitionClothes> Samples() {
    return {GoldenRecords::InventoryFull().AmmunitionData.PlayerAmmunationClothes, PlayerAmmunitionClothes{}};
}
template <>
std::vector<Guid> Samples() {
    return {G(10, 0, 255, 4096), Guid{}};
}

template <class T>
class SaveRoundTripTest : public DataDirTest {};

using RecordTypes =
    ::testing::Types<LevelSaves, EpisodeData, SceneData, PlayerScore, ChangableObjectData, GlobalPlayerSettingsData,
                     ButtonsPositionsStruct, PlayerInventory, PlayerWeaponData, PlayerAmmunitionData, PlayerBackpack,
                     PlayerAmmunitionClothes, Guid>;
TYPED_TEST_SUITE(SaveRoundTripTest, RecordTypes);

TYPED_TEST(SaveRoundTripTest, LoadGivesBackTheSavedRecord) {
    int index = 0;
    for (const TypeParam& record : Samples<TypeParam>()) {
        SCOPED_TRACE(index++);
        ASSERT_TRUE(SaveSystem<TypeParam>::Save("Record", record));
        std::optional<TypeParam> loaded = SaveSystem<TypeParam>::Load("Record");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(*loaded == record);
        // Bit for bit, floats included.
        EXPECT_EQ(SaveCodec::Encode(*loaded), SaveCodec::Encode(record));
    }
    EXPECT_EQ(this->Files(), std::vector<std::string>{"Record.sdf"});
}

class SaveSystemTest : public DataDirTest {};

TEST_F(SaveSystemTest, LoadOfANameNeverSavedIsEmptyAndCreatesNoFile) {
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemTest, DeleteSaveFileRemovesTheFileAndIgnoresAMissingOne) {
    engine::LogCapture log;
    SaveSystem<LevelSaves>::DeleteSaveFile("LevelsSystem");
    ASSERT_TRUE(SaveSystem<LevelSaves>::Save("LevelsSystem", GoldenRecords::Levels()));
    SaveSystem<LevelSaves>::DeleteSaveFile("LevelsSystem");
    EXPECT_FALSE(SaveSystem<LevelSaves>::Load("LevelsSystem").has_value());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemTest, SavingTwiceLeavesOnlyTheSecondRecord) {
    PlayerInventory first = GoldenRecords::Inventory(), second = GoldenRecords::InventoryFull();
    ASSERT_TRUE(SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", first));
    ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", second));
    EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), second);
    EXPECT_EQ(testing::ReadBytes(File("AllPlayerData.sdf")), SaveCodec::Encode(second));
    EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
}

TEST_F(SaveSystemTest, ALevelKeepsItsSaveUnderItsGuidText) {
    const Guid level{10, 0, 255, 4096};
    EXPECT_EQ(SaveSystem<EpisodeData>::GetFilePath(level.ToHexString()),
              (dir_ / "0000000A 00000000 000000FF 00001000.sdf").string());
    ASSERT_TRUE(SaveSystem<EpisodeData>::Save(level.ToHexString(), GoldenRecords::Episode()));
    EXPECT_EQ(Files(), std::vector<std::string>{"0000000A 00000000 000000FF 00001000.sdf"});
    // The path does not depend on the record type: any store deletes any file.
    SaveSystem<LevelSaves>::DeleteSaveFile(level.ToHexString());
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveSystemTest, AFileThatCannotBeReadIsSetAsideAndTreatedAsMissing) {
    std::vector<std::uint8_t> good = SaveCodec::Encode(GoldenRecords::Inventory());
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<std::uint8_t> flipped = good;
    flipped[100] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"empty", {}},
        {"garbage", std::vector<std::uint8_t>(300, 0xAB)},
        {"another record type", SaveCodec::Encode(GoldenRecords::Levels())},
        {"bytes after the end", trailing},
        {"a flipped byte", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteBytes(File("AllPlayerData.sdf.corrupt"), {'o', 'l', 'd'});
        testing::WriteBytes(File("AllPlayerData.sdf"), c.bytes);
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find((dir_ / "AllPlayerData.sdf").string()), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("at byte") || log.Contains("bytes")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("set aside")) << log.Lines()[0];
        // Nothing is lost: the damaged content replaces the older set-aside copy, the name is free.
        EXPECT_EQ(testing::ReadBytes(File("AllPlayerData.sdf.corrupt")), c.bytes);
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf.corrupt"});
        // A first start then saves afresh.
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
        std::filesystem::remove(File("AllPlayerData.sdf"));
    }
}

// A disk that fails: passes the first bytes to the real file, then refuses.
class FailingStream : public SaveStream {
public:
    FailingStream(std::unique_ptr<SaveStream> real, std::size_t budget, bool failFinish)
        : real_(std::move(real)), budget_(budget), failFinish_(failFinish) {}
    bool Write(const std::uint8_t* data, std::size_t size) override {
        if (size > budget_) {
            real_->Write(data, budget_);
            budget_ = 0;
            return false;
        }
        budget_ -= size;
        return real_->Write(data, size);
    }
    bool Finish() override { return real_->Finish() && !failFinish_; }
    std::string Error() const override { return "No space left on device"; }

private:
    std::unique_ptr<SaveStream> real_;
    std::size_t budget_;
    bool failFinish_;
};

TEST_F(SaveSystemTest, AWriteThatFailsLeavesThePreviousFileReadable) {
    const PlayerInventory old = GoldenRecords::Inventory();
    const PlayerInventory next = GoldenRecords::InventoryFull();
    ASSERT_GT(SaveCodec::Encode(next).size(), 4096u * 1.5);
    struct Case {
        const char* name;
        bool failOpen;
        std::size_t budget;
        bool failFinish;
    };
    const Case cases[] = {
        {"cannot create", true, 0, false},
        {"nothing written", false, 0, false},
        {"half-way", false, 5000, false},
        {"flush", false, SIZE_MAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", old));
        auto previous =
            SaveStream::SetOpener([&](const std::string& path, std::string& error) -> std::unique_ptr<SaveStream> {
                if (c.failOpen) {
                    error = "Permission denied";
                    return nullptr;
                }
                auto real = SaveStream::OpenFile(path, error);
                return std::make_unique<FailingStream>(std::move(real), c.budget, c.failFinish);
            });
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Save("AllPlayerData", next));
        SaveStream::SetOpener(std::move(previous));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("the previous file is kept"));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
    }
}

TEST_F(SaveSystemTest, AStaleTemporaryFileIsRemovedByTheNextSaveAndByDelete) {
    testing::WriteBytes(File("PlayerSettings.sdf.tmp"), {1, 2, 3});
    ASSERT_TRUE(SaveSystem<GlobalPlayerSettingsData>::Save("PlayerSettings", GoldenRecords::Settings()));
    EXPECT_EQ(Files(), std::vector<std::string>{"PlayerSettings.sdf"});
    testing::WriteBytes(File("PlayerSettings.sdf.tmp"), {1, 2, 3});
    EXPECT_EQ(SaveSystem<GlobalPlayerSettingsData>::Load("PlayerSettings"), GoldenRecords::Settings());
    SaveSystem<GlobalPlayerSettingsData>::DeleteSaveFile("PlayerSettings");
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace game
