/*
 * Writes a text report when a fatal signal arrives, and on a later start moves waiting reports to
 * a "sent" folder. StartDefaultApp copies the folder and version into static buffers and installs
 * the handlers; PrepareMainThread wraps the log sink so that lines also land in a ring.
 * OnFatalSignal reads those buffers and the ring, formats them through SafeWriter and raises the
 * signal again. Lines logged before PrepareMainThread are not in the ring. The dependency check
 * runs on its own thread and changes none of this state.
 */
#include "kits/crash/CrashKit.h"

#include "engine/platform/Log.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kits::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the signal handler reads is plain static storage, filled before the handler can run.
char g_directory[1024];
char g_version[64];
char g_log[CrashKit::kLogLines][CrashKit::kLogLineLength];
volatile sig_atomic_t g_logCount = 0; // lines recorded so far (the ring holds the last kLogLines)
// Set once and not cleared. If a different fatal signal arrives while the report is being written,
// the handler skips the report and goes straight to the default action.
volatile sig_atomic_t g_inHandler = 0;
alignas(16) char g_altStack[64 * 1024];

std::mutex g_startMutex;
bool g_started = false;

// Joins the last dependency check before the process ends.
struct Worker {
    std::mutex mutex;
    std::thread thread;
    // Destroying a std::thread that is still joinable calls std::terminate, so process exit waits
    // here for a running check and its callback.
    ~Worker() {
        if (thread.joinable()) thread.join();
    }
};
Worker& TheWorker() {
    static Worker w;
    return w;
}

// Cuts what does not fit and always ends with a NUL: a 300-character line copied into 240 bytes
// keeps 239 characters. The size must be at least 1, or size - 1 would wrap.
void CopyInto(char* dst, size_t size, std::string_view src) {
    const size_t n = std::min(size - 1, src.size());
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// A buffered writer made of write(2) alone.
class SafeWriter {
public:
    explicit SafeWriter(int fd) : fd_(fd) {}
    // Flushes but does not close: the descriptor belongs to the caller, who must keep it open
    // until the writer is gone.
    ~SafeWriter() { Flush(); }
    void Text(const char* s) {
        while (*s) Char(*s++);
    }
    // Digits come out lowest first and are then written backwards: 38 gives '8', '3' and prints
    // "38". The do-while makes 0 print as "0". A 64-bit value needs at most 20 decimal digits, so
    // 24 are enough for the bases used here, 10 and 16.
    void Unsigned(unsigned long long v, unsigned base = 10) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v % base];
            v /= base;
        } while (v);
        while (n) Char(digits[--n]);
    }
    void Char(char c) {
        if (used_ == sizeof buffer_) Flush();
        buffer_[used_++] = c;
    }
    // write may take only part of the buffer, so the loop goes on from where it stopped. On an
    // error the rest is dropped and the buffer emptied, which lets the report continue instead of
    // looping forever.
    void Flush() {
        size_t done = 0;
        while (done < used_) {
            const ssize_t w = ::write(fd_, buffer_ + done, used_ - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        used_ = 0;
    }

private:
    int fd_;
    char buffer_[512];
    size_t used_ = 0;
};

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unknown signal";
    }
}

void WriteBacktrace(SafeWriter& out) {
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) {
        out.Text("  (no backtrace)\n");
        return;
    }
    // Stepping before reading leaves out the frame that took the context, so #0 is its caller. The
    // limit of 64 frames keeps the report finite after runaway recursion.
    for (int frame = 0; frame < 64 && unw_step(&cursor) > 0; ++frame) {
        unw_word_t ip = 0, offset = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &ip);
        char name[512];
        out.Text("  #");
        out.Unsigned(static_cast<unsigned>(frame));
        out.Text(" 0x");
        out.Unsigned(ip, 16);
        if (unw_get_proc_name(&cursor, name, sizeof name, &offset) == 0) {
            out.Char(' ');
            out.Text(name);
            out.Text("+0x");
            out.Unsigned(offset, 16);
        } else {
            out.Text(" ??");
        }
        out.Char('\n');
    }
}

// Builds the path and the text by hand in fixed buffers, because the interrupted code may have
// been inside the allocator or stdio and still hold their locks. If the report cannot be opened,
// the process still dies of the same signal.
void OnFatalSignal(int sig, siginfo_t*, void*) {
    if (!g_inHandler) {
        g_inHandler = 1;
        char path[1200];
        {
            // path = directory + "/crash-<seconds>-<pid>.txt"
            size_t n = 0;
            // Stops one byte short of the end, so the closing NUL fits even when the path is cut.
            auto add = [&](const char* s) {
                while (*s && n + 1 < sizeof path) path[n++] = *s++;
            };
            auto addNumber = [&](unsigned long long v) {
                char digits[24];
                int k = 0;
                do {
                    digits[k++] = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v);
                while (k && n + 1 < sizeof path) path[n++] = digits[--k];
            };
            struct timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            add(g_directory);
            add("/crash-");
            addNumber(static_cast<unsigned long long>(now.tv_sec));
            add("-");
            addNumber(static_cast<unsigned long long>(getpid()));
            add(".txt");
            path[n] = '\0';
        }
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            {
                // The inner scope ends the writer first, so its last buffered text is written
                // before the fsync and close that follow.
                SafeWriter out(fd);
                out.Text("Strikeline crash report\nversion: ");
                out.Text(g_version);
                out.Text("\nsignal: ");
                out.Unsigned(static_cast<unsigned>(sig));
                out.Char(' ');
                out.Text(SignalName(sig));
                out.Text("\nbacktrace:\n");
                WriteBacktrace(out);
                out.Text("last log lines:\n");
                const long count = g_logCount;
                const long first = count > CrashKit::kLogLines ? count - CrashKit::kLogLines : 0;
                for (long i = first; i < count; ++i) {
                    out.Text("  ");
                    out.Text(g_log[i % CrashKit::kLogLines]);
                    out.Char('\n');
                }
            }
            ::fsync(fd);
            ::close(fd);
        }
    }
    // Die as the process would have without us: the default action, raised again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    // A signal is blocked while its own handler runs, so this one waits until the handler returns
    // and then meets the default action. Had that not been restored first, the handler would be
    // entered again.
    raise(sig);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_ONSTACK uses the alternate stack where the thread has set one up; other threads run the
    // handler on their normal stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

std::vector<std::string> SendPending(const std::string& directory) {
    std::vector<std::string> sent;
    const std::filesystem::path sentDir = std::filesystem::path(directory) / "sent";
    // The list is complete before the first move, so renaming files does not disturb the directory
    // walk.
    for (const std::string& name : CrashKit::PendingReports(directory)) {
        std::error_code ec;
        std::filesystem::create_directories(sentDir, ec);
        // This overwrites any error from making the folder, but without the folder the rename
        // fails as well. A report that cannot be moved stays where it is and is tried again at the
        // next start.
        std::filesystem::rename(std::filesystem::path(directory) / name, sentDir / name, ec);
        if (ec) {
            engine::Log::Error("crash report " + name + " could not be sent: " + ec.message());
            continue;
        }
        engine::Log::Info("crash report " + name + " from an earlier run sent");
        sent.push_back(name);
    }
    return sent;
}

} // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableReportDirectory: return "UnavailableReportDirectory";
    case DependencyStatus::UnavailableUnwinder: return "UnavailableUnwinder";
    }
    return "Unknown";
}

void CrashKit::CheckAndFixDependencies(CrashSettings settings, std::function<void(DependencyStatus)> done) {
    Worker& worker = TheWorker();
    std::lock_guard lock(worker.mutex);
    // Assigning to a joinable thread would terminate the process, so the caller waits for the
    // earlier check, its callback included. For that reason the callback must not start another
    // check: it would be joining its own thread.
    if (worker.thread.joinable()) worker.thread.join();
    worker.thread = std::thread([settings = std::move(settings), done = std::move(done)] {
        DependencyStatus status = DependencyStatus::Available;
        std::error_code ec;
        std::filesystem::create_directories(settings.reportDirectory, ec);
        // The result of create_directories is not looked at, since only a usable folder counts.
        // The limit is 1024 - 64 = 960 characters, so an accepted path fits g_directory uncut and
        // leaves room for the file name.
        if (settings.reportDirectory.empty() || settings.reportDirectory.size() >= sizeof g_directory - 64 ||
            !std::filesystem::is_directory(settings.reportDirectory, ec) ||
            ::access(settings.reportDirectory.c_str(), W_OK) != 0) {
            status = DependencyStatus::UnavailableReportDirectory;
        } else {
            unw_context_t context;
            unw_cursor_t cursor;
            // Tries the same two calls that WriteBacktrace begins with.
            if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0)
                status = DependencyStatus::UnavailableUnwinder;
        }
        if (done) done(status);
    });
}

std::vector<std::string> CrashKit::StartDefaultApp(const CrashSettings& settings) {
    {
        std::lock_guard lock(g_startMutex);
        if (!g_started) {
            g_started = true;
            // Only the first call's folder and version are used for new reports. A later call with
            // another folder sends what waits there, but crashes still go to the first.
            CopyInto(g_directory, sizeof g_directory, settings.reportDirectory);
            CopyInto(g_version, sizeof g_version, settings.version);
            InstallHandlers();
        }
    }
    return SendPending(settings.reportDirectory);
}

bool CrashKit::started() {
    std::lock_guard lock(g_startMutex);
    return g_started;
}

void CrashKit::PrepareMainThread() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    // A stack overflow still gets its report, on a stack of its own; a thread that has one (a
    // sanitizer's) keeps it.
    stack_t current{};
    // An alternate stack belongs to the calling thread alone, so this call protects no other
    // thread.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = g_altStack;
        stack.ss_size = sizeof g_altStack;
        sigaltstack(&stack, nullptr);
    }
    // Lines still go where they went before.
    engine::Log::Sink previous = engine::Log::SetSink({});
    engine::Log::SetSink([previous](bool isError, std::string_view line) {
        // Recorded before it is passed on, so the line is already in the ring if the previous sink
        // crashes.
        RecordLogLine(line);
        if (previous) previous(isError, line);
        else std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

void CrashKit::RecordLogLine(std::string_view line) {
    // Called under the log's own lock, so lines never interleave.
    const long index = g_logCount;
    // The slot wraps while the count does not: index 33 goes to slot 1. The count rises after the
    // copy, so a line is not counted before its text is there.
    CopyInto(g_log[index % kLogLines], kLogLineLength, line);
    g_logCount = index + 1;
}

// A folder that is missing or cannot be opened gives an empty list, not an exception. The walk
// does not enter subfolders, so reports already in "sent" are not found again.
std::vector<std::string> CrashKit::PendingReports(const std::string& reportDirectory) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(reportDirectory, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.rfind("crash-", 0) == 0 && it->path().extension() == ".txt")
            names.push_back(name);
    }
    // Sorting is by text, which puts older reports first as long as their seconds have the same
    // number of digits.
    std::sort(names.begin(), names.end());
    return names;
}

// Kept out of line so that the function has a frame of its own and its name can appear in the
// backtrace.
__attribute__((noinline)) void CrashKit::CrashTestFault() {
    // A page nobody may touch: writing to it is a real invalid access, not undefined behaviour.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // If the page cannot be mapped, the abort below still ends the process with a handled signal
    // and keeps the noreturn promise.
    if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 25;
    ::abort();
}

} // namespace kits::crash
