/*
 * Opens the output file of a save and writes it through POSIX descriptors. Open uses the
 * process-wide opener when one is set and otherwise OpenFile, whose FileStream owns the descriptor
 * from then on. Callers write as often as they need, then call Finish once; a stream dropped
 * before that closes its descriptor without an fsync.
 */
#include "game/persistence/SaveStream.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace game {
namespace {

class FileStream final : public SaveStream {
public:
    explicit FileStream(int fd) : fd_(fd) {}
    ~FileStream() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Write(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                // Interrupted before any byte was taken: data and size are unchanged, so the same
                // bytes go again.
                if (errno == EINTR) continue;
                error_ = std::strerror(errno);
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool Finish() override {
        bool ok = ::fsync(fd_) == 0;
        if (!ok) error_ = std::strerror(errno);
        // Closes even after a failed fsync, so the descriptor is not leaked, but the fsync error
        // is the one kept.
        if (::close(fd_) != 0 && ok) {
            ok = false;
            error_ = std::strerror(errno);
        }
        // Keeps the destructor from closing a number the system may have given to another file by
        // now.
        fd_ = -1;
        return ok;
    }

    std::string Error() const override { return error_; }

private:
    int fd_;
    std::string error_;
};

SaveStream::Opener& CurrentOpener() {
    static SaveStream::Opener opener;
    return opener;
}

} // namespace

std::unique_ptr<SaveStream> SaveStream::OpenFile(const std::string& path, std::string& error) {
    // A new file only: a name already taken (by a stale file or a planted link) is never written through.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FileStream>(fd);
}

SaveStream::Opener SaveStream::SetOpener(Opener opener) {
    Opener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

std::unique_ptr<SaveStream> SaveStream::Open(const std::string& path, std::string& error) {
    if (const Opener& opener = CurrentOpener()) return opener(path, error);
    return OpenFile(path, error);
}

} // namespace game
