#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DataDirectoryLock;
using State = DataDirectoryLock::State;

// A data directory of its own for each test, removed afterwards.
class DataDirectoryLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("strike-lock-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& entry : fs::directory_iterator(root_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

// What a second game, another process, sees on the directory (flock conflicts between processes).
State StateInOtherProcess(const std::string& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        DataDirectoryLock lock = DataDirectoryLock::Acquire(dir);
        ::_exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<State>(WEXITSTATUS(status));
}

// One game on the directory at a time: a second open, in this process or another, is refused with a
// message naming the directory; once the first lets go, the next one gets in.
TEST_F(DataDirectoryLockTest, SecondGameIsRefusedUntilTheFirstReleases) {
    const std::string dir = (root_ / "data").string();
    fs::create_directories(dir);

    DataDirectoryLock first = DataDirectoryLock::Acquire(dir);
    ASSERT_EQ(first.state(), State::Held) << first.message();
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / ".lock"));

    const DataDirectoryLock sameProcess = DataDirectoryLock::Acquire(dir);
    EXPECT_EQ(sameProcess.state(), State::Busy);
    EXPECT_NE(sameProcess.message().find("the game is already running with the data directory " + dir),
              std::string::npos)
        << sameProcess.message();
    EXPECT_EQ(StateInOtherProcess(dir), State::Busy);

    // A move hands the lock over; it is still held.
    DataDirectoryLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(StateInOtherProcess(dir), State::Busy);

    moved.Release();
    EXPECT_EQ(moved.state(), State::None);
    EXPECT_EQ(StateInOtherProcess(dir), State::Held);
    {
        const DataDirectoryLock again = DataDirectoryLock::Acquire(dir);
        EXPECT_TRUE(again.held()) << again.message();
        EXPECT_EQ(StateInOtherProcess(dir), State::Busy);
    }
    // The destructor let go as well.
    EXPECT_EQ(StateInOtherProcess(dir), State::Held);
}

// Directories the lock meets: a lock file left by an earlier game is reused; anything that keeps the
// lock from being taken is reported, naming the lock file, and is not mistaken for another game.
TEST_F(DataDirectoryLockTest, DirectoriesTheLockMeets) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> prepare;
        State expected;
        const char* message; // a fragment of the message, when not held
        bool needsPermissions = false;
    };
    const std::vector<Case> cases = {
        {"fresh directory", [](const fs::path&) {}, State::Held, ""},
        {"lock file left by an earlier game", [](const fs::path& dir) { std::ofstream(dir / ".lock") << ""; },
         State::Held, ""},
        {"directory in place of the lock file", [](const fs::path& dir) { fs::create_directory(dir / ".lock"); },
         State::Unavailable, "/.lock"},
        {"link in place of the lock file",
         [](const fs::path& dir) { fs::create_symlink(dir.parent_path() / "elsewhere", dir / ".lock"); },
         State::Unavailable, "/.lock"},
        {"read-only directory",
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
         State::Unavailable, "/.lock", true},
        {"missing directory", [](const fs::path& dir) { fs::remove(dir); }, State::Unavailable, "/.lock"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes into read-only directories; that row only means something for a player.
        if (c.needsPermissions && ::geteuid() == 0) continue;
        const fs::path dir = root_ / ("dir" + std::to_string(index++));
        fs::create_directories(dir);
        c.prepare(dir);

        const DataDirectoryLock lock = DataDirectoryLock::Acquire(dir.string());
        EXPECT_EQ(lock.state(), c.expected) << lock.message();
        if (c.expected == State::Held) {
            EXPECT_TRUE(lock.message().empty()) << lock.message();
            continue;
        }
        EXPECT_NE(lock.message().find("the data directory " + dir.string() + " cannot be locked"), std::string::npos)
            << lock.message();
        EXPECT_NE(lock.message().find(c.message), std::string::npos) << lock.message();
        EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
    }
}

} // namespace
