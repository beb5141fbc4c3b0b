/*
 * Guards a data directory with flock on a file inside it. Acquire opens the file, checks it and
 * tries the lock once without waiting for a holder; on success the returned object keeps the
 * descriptor, and on failure it keeps only a state and a message. Ownership follows the descriptor
 * through moves until Release or the destructor closes it.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

DataDirectoryLock DataDirectoryLock::Acquire(const std::string& directory) {
    DataDirectoryLock lock;
    // Set first so that the early returns need only a message; Busy and Held replace it further
    // down.
    lock.state_ = State::Unavailable;
    const std::string path = directory + "/" + kFileName;
    // Read-only is enough for flock, so a lock file left on a read-only medium still works; a link
    // in its place is refused rather than followed somewhere else.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        lock.message_ = std::string("the data directory ") + directory + " cannot be locked (" + path + ": " +
                        std::strerror(errno) + ")";
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.message_ =
            std::string("the data directory ") + directory + " cannot be locked (" + path + " is not a regular file)";
        return lock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        // With LOCK_NB this error means that another open of the file holds the lock; other errors
        // leave the state at Unavailable.
        if (error == EWOULDBLOCK) {
            lock.state_ = State::Busy;
            lock.message_ = std::string("the game is already running with the data directory ") + directory + " (" +
                            path + " is held by another game)";
        } else {
            lock.message_ = std::string("the data directory ") + directory + " cannot be locked (" + path + ": " +
                            std::strerror(error) + ")";
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

DataDirectoryLock::~DataDirectoryLock() { Release(); }

// The source is left with -1, so only one object ever closes the descriptor.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::None)),
      message_(std::move(other.message_)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    // Without this check a self-move would release the very lock it should keep.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::None);
        message_ = std::move(other.message_);
    }
    return *this;
}

void DataDirectoryLock::Release() {
    // After a failed Acquire there is no descriptor, so the state and message stay readable.
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file drops the flock; the file stays for the next game.
    ::close(fd_);
    fd_ = -1;
    state_ = State::None;
    message_.clear();
}

} // namespace engine
