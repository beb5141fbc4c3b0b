/*
 * Turns save bytes into files on disk and back, without looking inside the records they hold. A
 * write passes the refusal checks, clears leftovers, fills a temporary file in the same directory
 * and renames it over the target, so the target path never shows a half-written save. A read
 * returns bytes or a status and changes nothing on disk; setting a bad file aside or reporting it
 * unreadable are separate calls for the caller to make. Reporting feeds a mutex-guarded map that
 * later writes consult, and a run reset empties it.
 */
#include "game/persistence/SaveFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/RunReset.h"
#include "game/persistence/SaveStream.h"

namespace game {
namespace {

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "/d/a.sdf" gives "/d", "a.sdf" gives ".", and "/a.sdf" gives "/", because a slash at
    // position 0 is itself the directory and must be kept.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string BaseNameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename durable: the directory entry must reach the disk too.
void SyncDirectoryOf(const std::string& path) {
    int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already taken effect by now, so a failure here is not reported
    // to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool RemoveIfPresent(const std::string& path, std::string& error) {
    // A file that is already gone counts as removed, so two callers cleaning up the same name both
    // succeed. unlink removes a link itself, not what it points to.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    // WriteAtomically needs that to tell a taken name from a failure to create one.
    return ::lstat(path.c_str(), &info) == 0;
}

// Saves refused for the rest of the run: path -> why its file could not be read.
struct UnreadableFiles {
    std::mutex mutex;
    std::map<std::string, std::string> reasons;
};

UnreadableFiles& Unreadable() {
    // Built on the first call, so the map is ready even if it is reached while other globals are
    // still being initialised.
    static UnreadableFiles files;
    return files;
}

void ForgetUnreadable(void*) {
    UnreadableFiles& files = Unreadable();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.reasons.clear();
}

const RunReset::Registration kForgetUnreadableOnReset{&ForgetUnreadable};

// Threads of one process saving the same name at once each get their own temporary file.
std::atomic<unsigned long> temporaryCounter{0};

std::string NextTemporaryPath(const std::string& path) {
    // For "/d/a.sdf" in process 812 the first name is "/d/a.sdf.tmp.812.0" and the next ends in
    // ".1". The counter is shared by all paths, so the numbers for one save may have gaps.
    return path + SaveFiles::kTemporarySuffix + "." + std::to_string(::getpid()) + "." +
           std::to_string(temporaryCounter.fetch_add(1));
}

// The pid in a temporary name "BASE.tmp.<pid>.<n>", or 0 when the name is not one.
pid_t TemporaryOwner(const std::string& entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* digits = entry.c_str() + prefix.size();
    char* end = nullptr;
    // With the prefix "a.sdf.tmp.", the entry "a.sdf.tmp.812.3" parses as 812 and stops at the
    // dot, so 812 is returned. "a.sdf.tmp.812" has no dot after the number and yields 0, which
    // leaves that file alone.
    long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

// Temporary files of a save that was interrupted: the old fixed name, and names of processes that
// no longer run (a running one may be in the middle of its own save).
void RemoveStaleTemporaries(const std::string& path) {
    std::string ignored;
    RemoveIfPresent(path + SaveFiles::kTemporarySuffix, ignored);
    const std::string dir = DirectoryOf(path);
    const std::string prefix = BaseNameOf(path) + SaveFiles::kTemporarySuffix + ".";
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        pid_t owner = TemporaryOwner(entry->d_name, prefix);
        // Files of this very process are skipped as well, since another thread may be writing one
        // right now.
        if (owner == 0 || owner == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH proves
        // it gone; any other error, such as EPERM for another user's process, keeps the file.
        if (::kill(owner, 0) != 0 && errno == ESRCH) RemoveIfPresent(dir + "/" + entry->d_name, ignored);
    }
    ::closedir(listing);
}

} // namespace

SaveFiles::Leftover SaveFiles::LeftoverOf(const std::string& fileName) {
    // "NAME.sdf" + suffix, then nothing but the dotted numbers the store appends.
    const auto follows = [&](const char* suffix) {
        const std::string marker = std::string(kExtension) + suffix;
        const size_t at = fileName.find(marker);
        // A marker at position 0 would leave no save name in front of it, so ".sdf.tmp" is not a
        // leftover.
        if (at == std::string::npos || at == 0) return false;
        // "a.sdf.corrupt.2" leaves ".2" and matches, while "a.sdf.corrupted" leaves "ed" and does
        // not. An empty rest also matches, which covers the bare suffix.
        return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(at + marker.size()), fileName.end(),
                           [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (follows(kCorruptSuffix)) return Leftover::SetAsideCopy;
    if (follows(kTemporarySuffix)) return Leftover::Temporary;
    return Leftover::None;
}

std::string SaveFiles::PathFor(const std::string& fileName) {
    return engine::Platform::persistentDataPath() + "/" + fileName + kExtension;
}

bool SaveFiles::IsValidName(const std::string& fileName) {
    return !fileName.empty() && fileName.find('/') == std::string::npos && fileName != "." && fileName != "..";
}

bool SaveFiles::CanWrite(const std::string& path, std::size_t bytes) {
    // A record of exactly kMaxFileBytes (8388608) still passes, matching the limit in Read, so
    // whatever is written here can be read back.
    if (bytes > kMaxFileBytes) {
        engine::Log::Error("save " + path + " refused: the record is " + std::to_string(bytes) +
                           " bytes, more than the " + std::to_string(kMaxFileBytes) +
                           " a save file may hold; the previous file is kept");
        return false;
    }
    UnreadableFiles& files = Unreadable();
    std::lock_guard<std::mutex> lock(files.mutex);
    auto it = files.reasons.find(path);
    if (it != files.reasons.end()) {
        engine::Log::Error("save " + path + " refused: the file there exists but could not be read (" + it->second +
                           "); it is kept as it is");
        return false;
    }
    return true;
}

bool SaveFiles::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Checked before anything on disk is touched, so a refused save does not even clean up
    // leftovers. The lock taken inside is released on return and is not held during the disk work.
    if (!CanWrite(path, bytes.size())) return false;
    RemoveStaleTemporaries(path);

    std::string temporary;
    std::string error;
    auto fail = [&](const std::string& what) {
        std::string ignored;
        // temporary stays empty until this call has created its own file, so a failure before that
        // cannot delete a file belonging to someone else.
        if (!temporary.empty()) RemoveIfPresent(temporary, ignored);
        engine::Log::Error("save " + path + " failed: " + what + "; the previous file is kept");
        return false;
    };

    // A name someone else holds (a leftover, a planted link) is skipped, never opened.
    constexpr int kAttempts = 64;
    std::unique_ptr<SaveStream> stream;
    // Each attempt draws a new number. If opening fails but the name exists, the name was taken
    // and the next one is tried; if it does not exist, the cause is something another name would
    // not cure, and the save fails at once.
    for (int attempt = 0; attempt < kAttempts && !stream; ++attempt) {
        const std::string candidate = NextTemporaryPath(path);
        error.clear();
        stream = SaveStream::Open(candidate, error);
        if (stream) {
            temporary = candidate;
        } else if (!Exists(candidate)) {
            return fail("cannot create " + candidate + ": " + error);
        }
    }
    if (!stream) return fail("no free temporary name beside it");
    // In pieces, as a stream of the serialiser would go to the disk.
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        // The last piece is shorter: 10000 bytes go out as 4096, 4096 and 1808. An empty span
        // skips the loop and still produces an empty file.
        std::size_t n = std::min(kChunk, bytes.size() - at);
        if (!stream->Write(bytes.data() + at, n)) {
            // The text is copied first because the reset destroys the stream that holds the
            // reason. The stream goes before fail() removes its file.
            std::string why = stream->Error();
            stream.reset();
            return fail("writing: " + why);
        }
    }
    // Must succeed before the rename; otherwise the new name could reach the disk ahead of the
    // content and replace a good save with an incomplete one.
    if (!stream->Finish()) {
        std::string why = stream->Error();
        stream.reset();
        return fail("flushing: " + why);
    }
    stream.reset();
    // A link at path itself is replaced, not written through.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("replacing the file: " + std::string(std::strerror(errno)));
    SyncDirectoryOf(path);
    return true;
}

SaveFiles::ReadStatus SaveFiles::Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                                      bool* damaged) {
    // The outputs are reset up front, so no early return leaves bytes or a damaged flag from a
    // previous call. error is written only on Failed.
    bytes.clear();
    if (damaged) *damaged = false;
    // Non-blocking, so that a pipe or device under a save name cannot hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = std::strerror(errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the type and size checked belong to
    // the file that is then read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory. This is the one
    // failure that sets damaged; the others say nothing about the content.
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        error = "the file is " + std::to_string(info.st_size) + " bytes, more than a save file may hold";
        if (damaged) *damaged = true;
        ::close(fd);
        return ReadStatus::Failed;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // read may return fewer bytes than asked for, so it is repeated from where it stopped, and a
    // call interrupted by a signal is simply retried.
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            bytes.clear();
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break; // shrank while reading; what is there is what the decoder judges
        done += static_cast<std::size_t>(n);
    }
    // Drops the zero-filled tail when the file turned out shorter than its reported size.
    bytes.resize(done);
    ::close(fd);
    return ReadStatus::Ok;
}

void SaveFiles::SetAside(const std::string& path, const std::string& reason) {
    // The name is reserved exclusively first, so two loads setting aside at once take different ones;
    // the rename then replaces only that empty placeholder.
    constexpr int kMaxCopies = 10000;
    for (int index = 0; index < kMaxCopies; ++index) {
        std::string aside = path + kCorruptSuffix;
        if (index > 0) {
            aside += '.';
            aside += std::to_string(index);
        }
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name moves on to the next index. Any other error, such as a read-only
            // directory, would meet the following names too, so the file stays where it is.
            if (errno == EEXIST) continue;
            engine::Log::Error("save file " + path + " cannot be read (" + reason + ") and could not be set aside (" +
                               std::strerror(errno) + "); starting without it");
            return;
        }
        ::close(fd);
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            SyncDirectoryOf(path);
            engine::Log::Error("save file " + path + " cannot be read (" + reason + "); set aside as " + aside +
                               ", starting without it");
        } else {
            // errno is saved before unlink can overwrite it. The empty placeholder is removed so
            // that it does not pass for a set-aside copy.
            const int why = errno;
            ::unlink(aside.c_str());
            engine::Log::Error("save file " + path + " cannot be read (" + reason + ") and could not be set aside (" +
                               std::strerror(why) + "); starting without it");
        }
        return;
    }
    // Reached only when ".corrupt" and ".corrupt.1" to ".corrupt.9999" are all taken; the file
    // then remains at path.
    engine::Log::Error("save file " + path + " cannot be read (" + reason + ") and could not be set aside (" +
                       std::to_string(kMaxCopies) + " set-aside copies already); starting without it");
}

void SaveFiles::ReportUnreadable(const std::string& path, const std::string& reason) {
    {
        UnreadableFiles& files = Unreadable();
        std::lock_guard<std::mutex> lock(files.mutex);
        // A second report for the same path replaces the earlier reason. The inner block ends the
        // lock before the logging below.
        files.reasons[path] = reason;
    }
    engine::Log::Error("save file " + path + " exists but cannot be read (" + reason +
                       "); it is kept, and saves under its name are refused for this run");
}

bool SaveFiles::IsUnreadable(const std::string& path) {
    UnreadableFiles& files = Unreadable();
    std::lock_guard<std::mutex> lock(files.mutex);
    return files.reasons.count(path) != 0;
}

void SaveFiles::Delete(const std::string& path) {
    std::string error;
    if (!RemoveIfPresent(path, error)) engine::Log::Error("save file " + path + " cannot be deleted: " + error);
    // Removed here first so that a failure is logged; RemoveStaleTemporaries tries the same name
    // but discards its errors. The unreadable mark of path is not lifted by deleting, so saves to
    // it stay refused until the reset.
    if (!RemoveIfPresent(path + kTemporarySuffix, error))
        engine::Log::Error("stale file " + path + kTemporarySuffix + " cannot be deleted: " + error);
    RemoveStaleTemporaries(path);
}

} // namespace game
