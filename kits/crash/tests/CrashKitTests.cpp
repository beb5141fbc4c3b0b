/*
 * Checks the crash kit from outside: the dependency check's answers, the report a real fault
 * leaves, and the sending of old reports. Whatever installs signal handlers or dies runs in a
 * death-test child, and the parent then inspects the files left behind. Each test empties its own
 * folder first, so earlier runs do not affect it.
 */
#include "kits/crash/CrashKit.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace kits::crash {
namespace {

namespace fs = std::filesystem;

// A folder per test, the same in a death test's child (which runs the test again up to the statement).
fs::path Folder(const char* name) {
    const fs::path dir = fs::path(::testing::TempDir()) / "strike-crash-tests" / name;
    return dir;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns the asynchronous check into a blocking call. The callback refers to these locals, so the
// function must not return before the callback has set done.
DependencyStatus CheckNow(const std::string& dir) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    DependencyStatus status{};
    CrashKit::CheckAndFixDependencies({dir, "test"}, [&](DependencyStatus s) {
        std::lock_guard lock(m);
        status = s;
        done = true;
        // Notified with the mutex held, so the waiting side cannot return and destroy the
        // condition variable during this call.
        cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
    return status;
}

TEST(CrashKitTest, TheDependencyCheckMakesTheReportFolderOrNamesWhatIsMissing) {
    const fs::path root = Folder("dependencies");
    fs::remove_all(root);
    fs::create_directories(root);
    // A plain file in the place of a parent folder makes creating "a-file/crashes" fail.
    std::ofstream(root / "a-file") << "not a folder";
    struct Case {
        const char* name;
        std::string dir;
        DependencyStatus status;
    };
    const Case cases[] = {
        {"a folder still to make", (root / "data" / "crashes").string(), DependencyStatus::Available},
        {"a folder that exists", root.string(), DependencyStatus::Available},
        {"under a file", (root / "a-file" / "crashes").string(), DependencyStatus::UnavailableReportDirectory},
        {"no folder at all", "", DependencyStatus::UnavailableReportDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check in the message runs only if the comparison fails.
        EXPECT_EQ(CheckNow(c.dir), c.status) << ToString(CheckNow(c.dir));
        if (c.status == DependencyStatus::Available) {
            EXPECT_TRUE(fs::is_directory(c.dir));
        }
    }
}

// The child starts the kit, logs, and faults; the report it leaves names the signal, the faulting
// function, the version and the last log lines.
TEST(CrashKitDeathTest, AFaultLeavesAReportAndTheProcessDiesOfTheSignal) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer takes SIGSEGV for its own report";
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the thread sanitizer takes SIGSEGV for its own report";
#endif
#endif
    // In this style the child starts the test program afresh and repeats the test up to the
    // statement, so it also clears and remakes the folder before it faults.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path dir = Folder("fault");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The pattern is matched against the child's stderr, so it also shows that log lines are still
    // passed on after PrepareMainThread wraps the sink.
    EXPECT_EXIT(
        {
            CrashKit::PrepareMainThread();
            CrashKit::StartDefaultApp({dir.string(), "9.8.7-test"});
            for (int i = 0; i < CrashKit::kLogLines + 5; ++i) engine::Log::Info("line " + std::to_string(i));
            engine::Log::Info("about to fault");
            CrashKit::CrashTestFault();
        },
        ::testing::KilledBySignal(SIGSEGV), "about to fault");
    const auto reports = CrashKit::PendingReports(dir.string());
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(dir / reports[0]);
    for (const char* part :
         {"version: 9.8.7-test", "signal: 11 SIGSEGV", "CrashTestFault", "about to fault", "line 36", "line 6\n"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(report.find(part), std::string::npos) << report;
    }
    EXPECT_EQ(report.find("line 5\n"), std::string::npos) << "only the last lines are kept";
}

TEST(CrashKitDeathTest, StartingSendsTheReportsAnEarlierRunLeft) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path dir = Folder("send");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two names in the report pattern and one outside it: the first two must be moved in this
    // order, and notes.txt must stay.
    std::ofstream(dir / "crash-100-1.txt") << "first";
    std::ofstream(dir / "crash-200-2.txt") << "second";
    std::ofstream(dir / "notes.txt") << "not a report";
    // In a child, so this test process keeps its own signal handling.
    EXPECT_EXIT(
        {
            const auto sent = CrashKit::StartDefaultApp({dir.string(), "1"});
            std::exit(sent == std::vector<std::string>{"crash-100-1.txt", "crash-200-2.txt"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "crash report crash-100-1.txt from an earlier run sent");
    // The child has exited by now, so these checks see the moves on disk, with the file's content
    // unchanged.
    EXPECT_TRUE(CrashKit::PendingReports(dir.string()).empty());
    EXPECT_EQ(ReadAll(dir / "sent" / "crash-200-2.txt"), "second");
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

} // namespace
} // namespace kits::crash
