#include "game/persistence/SaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveStream.h"

namespace game {
namespace {

// Makes a rename durable: the directory entry must reach the disk too.
void SyncDirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool RemoveIfPresent(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
}

} // namespace

std::string SaveFiles::PathFor(const std::string& fileName) {
    return engine::Platform::persistentDataPath() + "/" + fileName + kExtension;
}

bool SaveFiles::IsValidName(const std::string& fileName) {
    return !fileName.empty() && fileName.find('/') == std::string::npos && fileName != "." && fileName != "..";
}

bool SaveFiles::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + kTemporarySuffix;
    std::string error;
    auto fail = [&](const std::string& what) {
        std::string ignored;
        RemoveIfPresent(temporary, ignored);
        engine::Log::Error("save " + path + " failed: " + what + "; the previous file is kept");
        return false;
    };

    std::unique_ptr<SaveStream> stream = SaveStream::Open(temporary, error);
    if (!stream) return fail("cannot create " + temporary + ": " + error);
    // In pieces, as a stream of the serialiser would go to the disk.
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        std::size_t n = std::min(kChunk, bytes.size() - at);
        if (!stream->Write(bytes.data() + at, n)) {
            std::string why = stream->Error();
            stream.reset();
            return fail("writing: " + why);
        }
    }
    if (!stream->Finish()) {
        std::string why = stream->Error();
        stream.reset();
        return fail("flushing: " + why);
    }
    stream.reset();
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("replacing the file: " + std::string(std::strerror(errno)));
    SyncDirectoryOf(path);
    return true;
}

SaveFiles::ReadStatus SaveFiles::Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // Non-blocking, so that a pipe or device under a save name cannot hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = std::strerror(errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        error = "the file is " + std::to_string(info.st_size) + " bytes, more than a save file may hold";
        ::close(fd);
        return ReadStatus::Failed;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break; // shrank while reading; what is there is what the decoder judges
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return ReadStatus::Ok;
}

void SaveFiles::SetAside(const std::string& path, const std::string& reason) {
    const std::string aside = path + kCorruptSuffix;
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        SyncDirectoryOf(path);
        engine::Log::Error("save file " + path + " cannot be read (" + reason + "); set aside as " + aside +
                           ", starting without it");
    } else {
        engine::Log::Error("save file " + path + " cannot be read (" + reason + ") and could not be set aside (" +
                           std::strerror(errno) + "); starting without it");
    }
}

void SaveFiles::Delete(const std::string& path) {
    std::string error;
    if (!RemoveIfPresent(path, error)) engine::Log::Error("save file " + path + " cannot be deleted: " + error);
    if (!RemoveIfPresent(path + kTemporarySuffix, error))
        engine::Log::Error("stale file " + path + kTemporarySuffix + " cannot be deleted: " + error);
}

} // namespace game
