#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kits::crash {

// What the dependency check reports: everything in place, or what is missing.
enum class DependencyStatus { Available, UnavailableReportDirectory, UnavailableUnwinder };
const char* ToString(DependencyStatus status);

struct CrashSettings {
    // Reports are written here ("crashes" in the data directory); sent ones go to its "sent" folder.
    std::string reportDirectory;
    std::string version;
};

// The crash-reporting side of the crash-reporting and analytics SDK. Once started it catches fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and writes a report (the signal, a symbolised
// backtrace, the last log lines, the game's version) with async-signal-safe calls only, then lets the
// process die as it would have. Starting also "sends" the reports an earlier run left: each is logged
// in one line and moved to the "sent" folder.
class CrashKit {
public:
    static constexpr int kLogLines = 32;
    static constexpr int kLogLineLength = 240;

    // Asynchronous: done runs on a worker thread with the status. It checks that the report folder
    // can be made and written.
    static void CheckAndFixDependencies(CrashSettings settings, std::function<void(DependencyStatus)> done);
    // Starts crash reporting (once per process; later calls only send what is pending). Returns the
    // reports sent, by file name.
    static std::vector<std::string> StartDefaultApp(const CrashSettings& settings);
    static bool started();

    // On the main thread, once per process: from this call on every log line is kept for a report as
    // well as written where it went before, and the thread has a stack for the signal handler.
    static void PrepareMainThread();
    static void RecordLogLine(std::string_view line);

    // Reports waiting in the folder, oldest first, by file name.
    static std::vector<std::string> PendingReports(const std::string& reportDirectory);

    // Faults on purpose (a write through a null pointer) so the report path can be tried.
    [[noreturn]] static void CrashTestFault();
};

} // namespace kits::crash
