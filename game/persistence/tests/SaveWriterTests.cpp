// The save writer thread: saves handed over in one frame reach the disk in order, loads and deletes
// of a name wait for its pending write, quitting leaves every handed-over save on the disk, and the
// outcome comes back on the main thread.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveStream.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/SaveWriter.h"
#include "game/persistence/tests/SaveTestSupport.h"

namespace game {
namespace {

using testing::GoldenRecords;

// A disk the test holds: every file opened waits in its first write until the test lets it go.
class HeldDisk {
public:
    HeldDisk() {
        previous_ = SaveStream::SetOpener([this](const std::string& path, std::string& error) {
            auto real = SaveStream::OpenFile(path, error);
            if (!real) return real;
            {
                std::lock_guard lock(mutex_);
                opened_.push_back(path);
            }
            return std::unique_ptr<SaveStream>(std::make_unique<Stream>(*this, std::move(real)));
        });
    }
    ~HeldDisk() {
        Release();
        SaveWriter::WaitForAll();
        SaveStream::SetOpener(std::move(previous_));
    }

    // Blocks until a write is held.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ > 0; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // Lets the held write go a little later, from another thread, while the test waits on it.
    std::thread ReleaseSoon() {
        return std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Release();
        });
    }
    std::vector<std::string> Opened() {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    class Stream : public SaveStream {
    public:
        Stream(HeldDisk& disk, std::unique_ptr<SaveStream> real) : disk_(disk), real_(std::move(real)) {}
        bool Write(const std::uint8_t* data, std::size_t size) override {
            {
                std::unique_lock lock(disk_.mutex_);
                ++disk_.held_;
                disk_.changed_.notify_all();
                disk_.changed_.wait(lock, [&] { return disk_.released_; });
            }
            return real_->Write(data, size);
        }
        bool Finish() override { return real_->Finish(); }
        std::string Error() const override { return real_->Error(); }

    private:
        HeldDisk& disk_;
        std::unique_ptr<SaveStream> real_;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
    std::vector<std::string> opened_;
    SaveStream::Opener previous_;
};

class SaveWriterTest : public testing::DataDirTest {
protected:
    void TearDown() override {
        SaveWriter::WaitForAll();
        DataDirTest::TearDown();
    }
};

TEST_F(SaveWriterTest, ALoadOrDeleteOfANameWaitsForItsPendingWrite) {
    const PlayerInventory old = GoldenRecords::Inventory(), next = GoldenRecords::InventoryFull();
    struct Case {
        const char* name;
        bool deletes;
    };
    for (const Case c : {Case{"load", false}, Case{"delete", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", old));
        HeldDisk disk;
        ASSERT_TRUE(SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", next));
        disk.WaitUntilHeld();
        EXPECT_EQ(SaveWriter::Pending(), 1u);
        // Another name does not wait for it.
        EXPECT_FALSE(SaveSystem<LevelSaves>::Load("LevelsSystem").has_value());
        std::thread releaser = disk.ReleaseSoon();
        if (c.deletes) {
            SaveSystem<PlayerInventory>::DeleteSaveFile("AllPlayerData");
            releaser.join();
            EXPECT_TRUE(Files().empty()) << "the pending write came back after the delete";
        } else {
            std::optional<PlayerInventory> loaded = SaveSystem<PlayerInventory>::Load("AllPlayerData");
            releaser.join();
            EXPECT_EQ(loaded, next);
        }
        EXPECT_EQ(SaveWriter::Pending(), 0u);
    }
}

TEST_F(SaveWriterTest, ACheckpointWritesTheLevelRecordThenTheProfile) {
    HeldDisk disk;
    disk.Release();
    ASSERT_TRUE(SaveSystem<LevelSaves>::SaveAsync("LevelsSystem", GoldenRecords::Levels()));
    ASSERT_TRUE(SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", GoldenRecords::Inventory()));
    SaveWriter::WaitForAll();
    const std::vector<std::string> opened = disk.Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind(File("LevelsSystem.sdf").string(), 0), 0u) << opened[0];
    EXPECT_EQ(opened[1].rfind(File("AllPlayerData.sdf").string(), 0), 0u) << opened[1];
    EXPECT_EQ(SaveSystem<LevelSaves>::Load("LevelsSystem"), GoldenRecords::Levels());
    EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), GoldenRecords::Inventory());
}

// The other side of the quitting test: run by it in a process of its own (started afresh, since a
// forked copy of a process with threads may not start any), skipped otherwise.
TEST(SaveWriterQuitChild, SavesThenQuits) {
    const char* dir = std::getenv("STRIKE_SAVE_QUIT_DIR");
    const char* mode = std::getenv("STRIKE_SAVE_QUIT_MODE");
    if (!dir || !mode) GTEST_SKIP() << "only run by QuittingWithAPendingWriteLeavesTheNewFile";
    engine::Platform::SetPersistentDataPath(dir);
    // A slow disk: the write is surely still pending when the process quits.
    SaveStream::SetOpener([](const std::string& path, std::string& error) -> std::unique_ptr<SaveStream> {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return SaveStream::OpenFile(path, error);
    });
    if (!SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", GoldenRecords::InventoryFull())) ::_exit(2);
    if (SaveWriter::Pending() != 1) ::_exit(3);
    if (std::string(mode) == "hook") {
        SaveWriter::WaitForAll();
        ::_exit(0); // skips every destructor: only the hook's wait counts
    }
    std::exit(0);
}

// A write still on its way when the process ends: through the quit hook, or by leaving main.
TEST_F(SaveWriterTest, QuittingWithAPendingWriteLeavesTheNewFile) {
    const PlayerInventory old = GoldenRecords::Inventory(), next = GoldenRecords::InventoryFull();
    for (const char* mode : {"hook", "exit"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(SaveSystem<PlayerInventory>::Save("AllPlayerData", old));
        ::setenv("STRIKE_SAVE_QUIT_DIR", dir_.c_str(), 1);
        ::setenv("STRIKE_SAVE_QUIT_MODE", mode, 1);
        char self[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=SaveWriterQuitChild.SavesThenQuits";
        char* argv[] = {self, filter, nullptr};
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, self, nullptr, nullptr, argv, environ);
        ::unsetenv("STRIKE_SAVE_QUIT_DIR");
        ::unsetenv("STRIKE_SAVE_QUIT_MODE");
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(SaveSystem<PlayerInventory>::Load("AllPlayerData"), next);
        EXPECT_EQ(Files(), std::vector<std::string>{"AllPlayerData.sdf"});
    }
}

TEST(SaveWriterWorldTest, TheOutcomeOfAWriteComesBackOnTheMainThreadInAFrame) {
    engine::testing::HeadlessWorld w;
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case c : {Case{"written", false}, Case{"disk refuses", true}}) {
        SCOPED_TRACE(c.name);
        auto previous =
            SaveStream::SetOpener([&](const std::string& path, std::string& error) -> std::unique_ptr<SaveStream> {
                if (!c.fails) return SaveStream::OpenFile(path, error);
                error = "No space left on device";
                return nullptr;
            });
        engine::LogCapture log;
        std::optional<bool> outcome;
        std::thread::id ranOn;
        ASSERT_TRUE(SaveSystem<LevelSaves>::SaveAsync("LevelsSystem", GoldenRecords::Levels(), [&](bool written) {
            outcome = written;
            ranOn = std::this_thread::get_id();
        }));
        while (SaveWriter::Pending() > 0) std::this_thread::yield();
        EXPECT_FALSE(outcome.has_value()) << "told before a frame ran";
        w.Step();
        SaveStream::SetOpener(std::move(previous));
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, !c.fails);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(log.Contains("the previous file is kept"), c.fails);
        // Written by the first case, kept by the failing one.
        EXPECT_EQ(SaveSystem<LevelSaves>::Load("LevelsSystem"), GoldenRecords::Levels());
    }
}

TEST_F(SaveWriterTest, ASaveRefusedAtOnceIsNotQueued) {
    engine::LogCapture log;
    PlayerInventory huge;
    huge.PlayerSelectedWeapons.emplace(600000, Guid{1, 2, 3, 4});
    bool told = false;
    EXPECT_FALSE(SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", huge, [&](bool) { told = true; }));
    EXPECT_EQ(SaveWriter::Pending(), 0u);
    SaveWriter::WaitForAll();
    EXPECT_FALSE(told);
    EXPECT_TRUE(log.Contains("more than the"));
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace game
