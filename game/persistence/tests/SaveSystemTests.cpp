/*
 * Checks that records come back from disk unchanged, and that trouble on the way does not cost the
 * player an earlier save: damaged or unreadable files, links, oversized records, savers running at
 * once and failing writes. A typed suite sends the samples of each record type through one round
 * trip, while the other tests mostly use a single save name and compare the directory listing,
 * file bytes and captured log with what they expect. Two pieces of state outlast a call: the
 * refusal to save over an unreadable name, which ResetForNewRun ends, and the stream opener, which
 * a test that swaps it must put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine/platform/Log.h"
#include "game/core/RunReset.h"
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

// Empty and absent are separate samples, so a codec that turned one into the other would fail the
// comparison.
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
    // Holds the largest finite float, the smallest negative denormal and minus infinity, which
    // rounding or flushing to zero would change. NaN would not do here, because it is unequal to
    // itself and the round trip compares records.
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
    // The golden inventory must have its weapon list present with at least three entries, because
    // indices 1 and 2 are taken without a check.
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
// A type added to the list needs its own Samples specialisation, since the general template is
// declared but has no body.
TYPED_TEST_SUITE(SaveRoundTripTest, RecordTypes);

// The samples share one name, so from the second on each save also replaces an existing file.
TYPED_TEST(SaveRoundTripTest, LoadGivesBackTheSavedRecord) {
    int index = 0;
    for (const TypeParam& record : Samples<TypeParam>()) {
        SCOPED_TRACE(index++);
        ASSERT_TRUE(SaveSystem<TypeParam>::Save("Record", record));
        std::optional<TypeParam> loaded = SaveSystem<TypeParam>::Load("Record");
        ASSERT_TRUE(loaded.has_value());
        // Float equality takes 0.0 and -0.0 as the same; the comparison of encoded bytes after it
        // does not.
        EXPECT_TRUE(*loaded == record);
        // Bit for bit, floats included.
        EXPECT_EQ(SaveCodec::Encode(*loaded), SaveCodec::Encode(record));
    }
    EXPECT_EQ(this->Files(), std::vector<std::string>{"Record.sdf"});
}

class SaveSystemTest : public DataDirTest {};

// A missing file is the normal state of a first start, so it must not be logged as a problem.
TEST_F(SaveSystemTest, LoadOfANameNeverSavedIsEmptyAndCreatesNoFile) {
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemTest, DeleteSaveFileRemovesTheFileAndIgnoresAMissingOne) {
    engine::LogCapture log;
    // Nothing has been saved yet, so this is the delete of a missing file. The capture covers the
    // whole test, so a complaint here would show in the last check.
    SaveSystem<LevelSaves>::DeleteSaveFile("LevelsSystem");
    ASSERT_TRUE(SaveSystem<LevelSaves>::Save("LevelsSystem", GoldenRecords::Levels()));
    SaveSystem<LevelSaves>::DeleteSaveFile("LevelsSystem");
    EXPECT_FALSE(SaveSystem<LevelSaves>::Load("LevelsSystem").has_value());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemTest, SavingTwiceLeavesOnlyTheSecondRecord) {
    PlayerInventory first = GoldenRecords::Inventory(), second = GoldenRecords::InventoryFull();
    // Nothing waits between the two calls. Whatever the asynchronous save still has to do, its
    // record must not land on top of the later one.
    ASSERT_TRUE(SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", first));
    ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", second));
    EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), second);
    EXPECT_EQ(testing::ReadBytes(File("AllPlayerData.sdf")), SaveCodec::Encode(second));
    EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
}

TEST_F(SaveSystemTest, ALevelKeepsItsSaveUnderItsGuidText) {
    // Each part becomes eight upper-case hex digits: 10 gives 0000000A, 255 gives 000000FF and
    // 4096 gives 00001000.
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
    // Inverts one byte and keeps the length, so the size alone cannot reveal the damage.
    flipped[100] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The set runs from no bytes at all to one byte over the size limit. The levels record is a
    // well-formed stream, so a load must also reject content that is merely of the wrong type.
    const Case cases[] = {
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"empty", {}},
        {"garbage", std::vector<std::uint8_t>(300, 0xAB)},
        {"another record type", SaveCodec::Encode(GoldenRecords::Levels())},
        {"bytes after the end", trailing},
        {"a flipped byte", flipped},
        {"larger than a save file may hold", std::vector<std::uint8_t>(SaveFiles::kMaxFileBytes + 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the first set-aside name in advance, which forces the damaged file on to the name
        // ending in .1.
        testing::WriteBytes(File("AllPlayerData.sdf.corrupt"), {'o', 'l', 'd'});
        testing::WriteBytes(File("AllPlayerData.sdf"), c.bytes);
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
        // One line must tell the whole story: which file, where or at what size reading failed,
        // and where the content went.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find((dir_ / "AllPlayerData.sdf").string()), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("at byte") || log.Contains("bytes")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("set aside as " + File("AllPlayerData.sdf.corrupt.1").string())) << log.Lines()[0];
        // Nothing is lost: the damaged content goes beside the older set-aside copy, the name is free.
        EXPECT_EQ(testing::ReadBytes(File("AllPlayerData.sdf.corrupt")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(testing::ReadBytes(File("AllPlayerData.sdf.corrupt.1")), c.bytes);
        EXPECT_EQ(Files(), (std::vector<std::string>{"AllPlayerData.sdf.corrupt", "AllPlayerData.sdf.corrupt.1"}));
        // A first start then saves afresh.
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
        std::filesystem::remove(File("AllPlayerData.sdf"));
        // Frees the .1 name again; otherwise the next case would be set aside as .2 and miss the
        // expected name.
        std::filesystem::remove(File("AllPlayerData.sdf.corrupt.1"));
    }
}

// Nothing is cleaned up between rounds here, so the suffix has to climb: none, then .1, then .2.
TEST_F(SaveSystemTest, EverySetAsideCopyIsKept) {
    const std::vector<std::vector<std::uint8_t>> damaged = {{1}, {2, 2}, {3, 3, 3}};
    const char* const names[] = {"AllPlayerData.sdf.corrupt", "AllPlayerData.sdf.corrupt.1",
                                 "AllPlayerData.sdf.corrupt.2"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(names[i]);
        testing::WriteBytes(File("AllPlayerData.sdf"), damaged[i]);
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        // The comma ends the name. Without it the first pattern would also match a message about
        // .corrupt.1.
        EXPECT_TRUE(log.Contains("set aside as " + File(names[i]).string() + ",")) << log.Lines()[0];
    }
    EXPECT_EQ(Files(), std::vector<std::string>(std::begin(names), std::end(names)));
    for (std::size_t i = 0; i < damaged.size(); ++i) EXPECT_EQ(testing::ReadBytes(File(names[i])), damaged[i]);
}

// Something under a save's name that cannot be read: it must be kept and never replaced by a first
// start's profile, until a new run tries again.
class UnreadableSaveTest : public DataDirTest {
protected:
    // The caller runs plant before ExpectKeptAndRefused, which itself uses only check and restore.
    // After restore the name must be free, so that an ordinary save can follow.
    struct Cause {
        const char* name;
        std::function<void()> plant;
        std::function<void()> check; // the planted thing is as it was
        std::function<void()> restore;
    };

    std::filesystem::path Save() const { return File("AllPlayerData.sdf"); }

    // Follows a first start, which loads, gets nothing and then tries to save a new profile. It
    // goes on to a new run with the obstacle gone, where saving has to work again.
    void ExpectKeptAndRefused(const Cause& c) {
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Load("AllPlayerData").has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(Save().string() + " exists but cannot be read (")) << log.Lines()[0];
        // Load returns empty for a missing file too, so this query is what tells the two
        // situations apart.
        EXPECT_TRUE(SaveSystem<PlayerInventory>::ExistsButUnreadable("AllPlayerData"));
        // Not mistaken for damage: nothing is set aside.
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});

        // Drops the load's message, so that the single line counted next belongs to the refused
        // save.
        log.Clear();
        EXPECT_FALSE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("save " + Save().string() + " refused")) << log.Lines()[0];
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
        // Must come before restore, which removes the thing being checked.
        c.check();

        c.restore();
        // The refusal is expected to last for a run, so the obstacle's removal is followed by a
        // reset before saving is tried again.
        ResetForNewRun();
        EXPECT_FALSE(SaveSystem<PlayerInventory>::ExistsButUnreadable("AllPlayerData"));
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
        std::filesystem::remove(Save());
    }
};

TEST_F(UnreadableSaveTest, AFileThatCannotBeOpenedIsKeptAndNeverOverwritten) {
    const std::filesystem::path save = Save();
    // Each entry exists but cannot be read as a file. A plain blocking open of a pipe without a
    // writer would hang, so the load has to avoid that. The link to itself cannot be resolved, yet
    // it must not count as missing.
    const Cause causes[] = {
        {"a directory in its place",
         [&] {
             std::filesystem::create_directory(save);
             // The file inside shows that the directory was neither emptied nor replaced.
             testing::WriteBytes(save / "keep", {7});
         },
         [&] { EXPECT_EQ(testing::ReadBytes(save / "keep"), std::vector<std::uint8_t>{7}); },
         [&] { std::filesystem::remove_all(save); }},
        {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); },
         [&] { EXPECT_TRUE(std::filesystem::is_fifo(save)); }, [&] { std::filesystem::remove(save); }},
        {"a link to itself", [&] { std::filesystem::create_symlink(save.filename(), save); },
         [&] { EXPECT_TRUE(std::filesystem::is_symlink(save)); }, [&] { std::filesystem::remove(save); }},
    };
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT in the helper returns from the helper only and the loop goes on, so the
        // reset keeps state left by one cause out of the next.
        ResetForNewRun();
        c.plant();
        ExpectKeptAndRefused(c);
    }
}

TEST_F(UnreadableSaveTest, AFileWithoutReadPermissionIsKeptAndNeverOverwritten) {
    const std::filesystem::path save = Save();
    const std::vector<std::uint8_t> profile = SaveCodec::Encode(GoldenRecords::InventoryFull());
    testing::WriteBytes(save, profile);
    std::filesystem::permissions(save, std::filesystem::perms::none);
    const auto readable = [&] {
        std::filesystem::permissions(save, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    };
    // Root may read a file whatever its mode. If this open succeeds the premise of the test does
    // not hold, so it is skipped once the permissions are back.
    int fd = ::open(save.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        readable();
        GTEST_SKIP() << "running as root, a file of mode 000 can still be read";
    }
    ResetForNewRun();
    // The plant step is empty because the file was written and locked above. The check must first
    // give back read permission, or it could not compare the bytes.
    ExpectKeptAndRefused({"permission denied", [] {},
                          [&] {
                              readable();
                              EXPECT_EQ(testing::ReadBytes(save), profile);
                          },
                          [&] { std::filesystem::remove(save); }});
}

// Each link points at the victim file, so a save that opened the link for writing would overwrite
// the victim instead of its own file.
TEST_F(SaveSystemTest, ALinkPlantedBesideASaveIsNotWrittenThrough) {
    const std::filesystem::path victim = File("victim");
    const std::vector<std::uint8_t> victimBytes = {'v', 'i', 'c'};
    // The temporary name the next save would take, learnt from a save.
    auto nextTemporaries = [&](int count) {
        std::string used;
        // The opener notes the path it is asked for and then opens the file as usual, so this save
        // succeeds and reveals the name it used.
        auto previous = SaveStream::SetOpener([&](const std::string& path, std::string& error) {
            used = path;
            return SaveStream::OpenFile(path, error);
        });
        EXPECT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::InventoryGrown()));
        SaveStream::SetOpener(std::move(previous));
        // The temporary name must end in a dot and a number. If it ended in .41, a count of 10
        // would give .42 to .51, a long enough row that stepping past one taken name is not
        // enough.
        const std::size_t dot = used.find_last_of('.');
        const unsigned long at = std::stoul(used.substr(dot + 1));
        std::vector<std::filesystem::path> names;
        for (int i = 1; i <= count; ++i) names.emplace_back(used.substr(0, dot + 1) + std::to_string(at + i));
        return names;
    };
    struct Case {
        const char* name;
        std::function<std::vector<std::filesystem::path>()> links;
    };
    const Case cases[] = {
        {"the old fixed temporary name",
         [&] { return std::vector<std::filesystem::path>{File("AllPlayerData.sdf.tmp")}; }},
        {"the next temporary names", [&] { return nextTemporaries(10); }},
        {"the save's own name", [&] { return std::vector<std::filesystem::path>{File("AllPlayerData.sdf")}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        testing::WriteBytes(victim, victimBytes);
        // Runs after the directory is made afresh, because finding the next names itself saves a
        // file there. Another save before the one under test could use up the predicted numbers.
        const std::vector<std::filesystem::path> links = c.links();
        for (const auto& link : links) {
            // create_symlink fails on a name in use, while remove does nothing if the name is
            // free.
            std::filesystem::remove(link);
            std::filesystem::create_symlink(victim, link);
        }
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
        EXPECT_EQ(testing::ReadBytes(victim), victimBytes);
        // symlink_status looks at the entry itself. Following the link would report the victim, a
        // regular file, and hide a link left in place.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("AllPlayerData.sdf"))));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
        // A link the save skipped is left as it is (a stale fixed-name one goes, as any stale file).
        for (const auto& link : links) {
            const auto status = std::filesystem::symlink_status(link);
            if (link != File("AllPlayerData.sdf") && std::filesystem::exists(status)) {
                EXPECT_TRUE(std::filesystem::is_symlink(status)) << link;
            }
        }
    }
}

TEST_F(SaveSystemTest, ARecordLargerThanTheReaderTakesIsRefusedAndTheOldFileKept) {
    // Builds inventories that differ only in the number of selected weapons, so the encoded size
    // can be steered by the count.
    auto withWeapons = [](std::size_t count) {
        PlayerInventory p = GoldenRecords::Inventory();
        p.PlayerSelectedWeapons = std::vector<Guid>(count, G(1, 2, 3, 4));
        return p;
    };
    // The largest inventory the limit admits, from the size of each further entry.
    const std::size_t small = SaveCodec::Encode(withWeapons(1000)).size();
    // Subtracting the two sizes cancels the fixed part. If they were 21000 and 41000 bytes, the
    // extra 1000 entries would take 20 bytes each.
    const std::size_t perEntry = (SaveCodec::Encode(withWeapons(2000)).size() - small) / 1000;
    ASSERT_GT(perEntry, 0u);
    // This is only an estimate, as the division rounds down. The two loops then settle it, so that
    // count entries fit the limit and count + 1 do not.
    std::size_t count = 1000 + (SaveFiles::kMaxFileBytes - small) / perEntry;
    while (SaveCodec::Encode(withWeapons(count)).size() > SaveFiles::kMaxFileBytes) --count;
    while (SaveCodec::Encode(withWeapons(count + 1)).size() <= SaveFiles::kMaxFileBytes) ++count;

    // Saving and loading at the very edge shows that writer and reader agree on the limit; a
    // stricter reader would reject what was just saved.
    const PlayerInventory largest = withWeapons(count);
    ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", largest));
    EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), largest);

    // Puts a different, small record in place, so the last load can tell the kept file from the
    // largest one.
    ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", GoldenRecords::Inventory()));
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem<PlayerInventory>::Save("AllPlayerData", withWeapons(count + 1)));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("refused")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("the previous file is kept")) << log.Lines()[0];
    EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
    EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
}

TEST_F(SaveSystemTest, TwoSaversAtOnceAlwaysLeaveOneWholeRecord) {
    const PlayerInventory a = GoldenRecords::Inventory(), b = GoldenRecords::InventoryFull();
    constexpr int kRounds = 60;
    auto saveMany = [](const PlayerInventory& record) {
        bool ok = true;
        // Save stands left of ok, so it still runs after an earlier round has failed.
        for (int i = 0; i < kRounds; ++i) ok = SaveSystem<PlayerInventory>::Save("AllPlayerData", record) && ok;
        return ok;
    };
    struct Case {
        const char* name;
        bool processes;
    };
    for (const Case c : {Case{"two threads", false}, Case{"two processes", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", a));
        std::function<bool()> join;
        if (c.processes) {
            pid_t children[2] = {};
            for (int i = 0; i < 2; ++i) {
                children[i] = ::fork();
                ASSERT_GE(children[i], 0);
                // The child leaves through _exit, so it neither goes on with the test loop nor
                // runs the exit handlers and buffered output it inherited from the parent.
                if (children[i] == 0) ::_exit(saveMany(i == 0 ? a : b) ? 0 : 1);
            }
            // Captures by value because the array of child ids is gone by the time join is called,
            // after this block.
            join = [=] {
                bool ok = true;
                for (pid_t child : children) {
                    int status = 0;
                    // waitpid stands first in the chain, so both children are waited for even if
                    // the first one failed.
                    ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
                }
                return ok;
            };
        } else {
            // std::function needs a copyable callable and std::thread cannot be copied, so the
            // threads are held by shared pointers. The count reaches 2 only if both savers
            // succeeded in every round.
            auto results = std::make_shared<std::atomic<int>>(0);
            auto first = std::make_shared<std::thread>([&, results] { *results += saveMany(a) ? 1 : 0; });
            auto second = std::make_shared<std::thread>([&, results] { *results += saveMany(b) ? 1 : 0; });
            join = [=] {
                first->join();
                second->join();
                return *results == 2;
            };
        }
        // Whatever moment a load looks, it finds one whole record.
        for (int i = 0; i < kRounds; ++i) {
            std::optional<PlayerInventory> seen = SaveSystem<PlayerInventory>::Load("AllPlayerData");
            ASSERT_TRUE(seen.has_value());
            EXPECT_TRUE(*seen == a || *seen == b);
        }
        EXPECT_TRUE(join());
        // Either record may have won the last replacement, so the test accepts both but no
        // mixture.
        std::optional<PlayerInventory> last = SaveSystem<PlayerInventory>::Load("AllPlayerData");
        ASSERT_TRUE(last.has_value());
        EXPECT_TRUE(*last == a || *last == b);
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
    }
}

// A disk that fails: passes the first bytes to the real file, then refuses.
class FailingStream : public SaveStream {
public:
    FailingStream(std::unique_ptr<SaveStream> real, std::size_t budget, bool failFinish)
        : real_(std::move(real)), budget_(budget), failFinish_(failFinish) {}
    bool Write(const std::uint8_t* data, std::size_t size) override {
        // With a budget of 5000, a first write of 4096 bytes passes and leaves 904. A second one
        // hands on 904 bytes and fails, which leaves a partly written file behind.
        if (size > budget_) {
            real_->Write(data, budget_);
            budget_ = 0;
            return false;
        }
        budget_ -= size;
        return real_->Write(data, size);
    }
    // The real stream is finished even when failure is wanted, so the data is complete and only
    // the reported result is bad.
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
    // Asks for more than 6144 bytes, so the budget of 5000 in the half-way case runs out before
    // the record ends.
    ASSERT_GT(SaveCodec::Encode(next).size(), 4096u * 1.5);
    struct Case {
        const char* name;
        bool failOpen;
        std::size_t budget;
        bool failFinish;
    };
    // A budget of SIZE_MAX cannot run out, so in the flush case Finish is the only step that
    // fails.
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
        // The installed opener refers to this round's case, and the next round starts with a save
        // that must work, so the earlier opener goes back at once.
        SaveStream::SetOpener(std::move(previous));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("the previous file is kept"));
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), old);
        // A leftover temporary file would show up here as a second name.
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
    }
}

TEST_F(SaveSystemTest, AStaleTemporaryFileIsRemovedByTheNextSaveAndByDelete) {
    testing::WriteBytes(File("PlayerSettings.sdf.tmp"), {1, 2, 3});
    ASSERT_TRUE(SaveSystem<GlobalPlayerSettingsData>::Save("PlayerSettings", GoldenRecords::Settings()));
    EXPECT_EQ(Files(), std::vector<std::string>{"PlayerSettings.sdf"});
    testing::WriteBytes(File("PlayerSettings.sdf.tmp"), {1, 2, 3});
    // The leftover bytes beside the save must not affect a load, which has to read the save
    // itself.
    EXPECT_EQ(SaveSystem<GlobalPlayerSettingsData>::Load("PlayerSettings"), GoldenRecords::Settings());
    SaveSystem<GlobalPlayerSettingsData>::DeleteSaveFile("PlayerSettings");
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace game
